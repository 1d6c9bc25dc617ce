// The program's in-place editors with a value they refuse, left every way a user leaves a cell
// and the box answered every way: one box (none for a value that is only put back), no crash,
// and the cell shows again the value it held, which stays the one kept.
#include "AppFixture.h"
#include "support/EditoresPerdidos.h"
#include "support/FakeAtribDialogos.h"
#include "support/NomeCaso.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDetailView.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "controls/ComboListCtrl.h"
#include "controls/ListCtrlEx.h"
#include "controls/TriStateTreeCtrl.h"
#include "framework/UiMessageHandler.h"
#include "meetingsui/ConfigReuniao.h"
#include "termsetup/DesigDlg.h"
#include "termsetup/DesigPropSheet.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ways of leaving a cell being edited.
enum class ESaida { Enter, Tab, Esc, CliqueNoutroCampo, CliqueNoVazio, FechoDaJanela };
// The ways of answering the box.
enum class EResposta { Enter, Espaco, Clique };

const char* Nome(ESaida s) {
    switch (s) {
    case ESaida::Enter:
        return "Enter";
    case ESaida::Tab:
        return "Tab";
    case ESaida::Esc:
        return "Esc";
    case ESaida::CliqueNoutroCampo:
        return "clique noutro campo";
    case ESaida::CliqueNoVazio:
        return "clique no vazio da lista";
    default:
        return "fecho da janela";
    }
}

// The boxes on the screen, real ones, counted.
class ContaCaixas : public CUiMessageHandler {
public:
    void ShowBox(const QString& texto, const QString& titulo, int icone) override {
        ++caixas;
        CUiMessageHandler::ShowBox(texto, titulo, icone);
    }
    int caixas = 0;
};

// One editable cell of a window, as the user sees it.
struct Celula {
    std::function<QAbstractItemView*()> vista;
    // Opens the cell's editor, as a click or F2 does.
    std::function<void()> edita;
    // What the cell shows, and what the program keeps of it (memory or the database).
    std::function<QString()> texto;
    std::function<QString()> guardado;
    // A click elsewhere in the window: the widget and the point.
    std::function<std::pair<QWidget*, QPoint>()> outroCampo;
    std::function<void()> fecha;
};

class EdicaoNaCelulaTest;

struct EditorNaCelula {
    const char* nome;
    std::vector<const char*> recusados;
    // The beginning of the refusal's box; null when the value is put back without one.
    const char* caixa;
    // Whether the refusal starts the edit again (the meeting days and hours).
    bool recomeca;
    Celula (EdicaoNaCelulaTest::*abre)();
};

class EdicaoNaCelulaTest : public AppTest, public ::testing::WithParamInterface<EditorNaCelula> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ConfiguraReunioes();
        frame = Inicia();
        ASSERT_NE(frame, nullptr);
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        anterior = CMessageHandler::Install(contador);
    }
    void TearDown() override {
        // Every way out ended each edit once.
        EXPECT_EQ(perdidos.Avisos(), QStringList());
        folha.reset();
        CMessageHandler::Install(anterior);
        AppTest::TearDown();
    }

    static QString Coluna(CADODatabase* bd, const QString& sql) {
        QStringList r;
        CADORecordset rs(bd);
        rs.Open(sql, {});
        for (; !rs.IsEof(); rs.MoveNext()) {
            QVariant v;
            rs.GetFieldValueByIndex(0, v);
            r << v.toString();
        }
        return r.join(QLatin1Char(','));
    }

public:
    // Lesson 3 of 7A's MAT (2, 2 and 1 time units of 5) in the assignment editor, in edit mode.
    Celula Duracao() {
        frame->OnCommand(33006);
        auto* editor = qobject_cast<CSplitterAtribFrame*>(frame->GetMdiArea()->currentSubWindow());
        EXPECT_NE(editor, nullptr);
        editor->resize(1000, 600);
        frame->OnCommand(32789);
        CTriStateTreeCtrl* turmas = editor->GetVista()->GetArvore(0);
        turmas->setCurrentItem(turmas->FindItemByText(turmas->FindItemByText(nullptr, QStringLiteral("7A")),
                                                      QStringLiteral("MAT (T)")));
        const QPointer<CAtribDetailView> detalhe = editor->GetDetalhe();
        auto* doc = qobject_cast<CAtribDocumento*>(frame->GetAtribDoc());
        return {[detalhe] { return detalhe->GetDuracoes(); },
                [detalhe] { detalhe->GetDuracoes()->EditCell(2, 1); },
                [detalhe] { return detalhe->GetDuracoes()->GetCellText(2, 1); },
                [this, doc] {
                    return QString::number(doc->GetAtrib()->GetDuracao(2)) + QLatin1Char('/') +
                           Coluna(frame->GetTabHora()->GetDatabase(),
                                  QStringLiteral("SELECT DuracaoAula FROM DuracaoAulas WHERE Turma='7A' AND "
                                                 "Disciplina='MAT' ORDER BY NumAula"));
                },
                [detalhe] { return Centro(detalhe->findChild<QWidget*>(QStringLiteral("1004"))); },
                [editor] { editor->close(); }};
    }

    // The term set-up sheet, open on the page.
    QWidget* Pagina(const char* titulo) {
        if (!folha) {
            folha = std::make_unique<CDesigPropSheet>(QStringLiteral("Configurar ..."), frame,
                                                      frame->GetTabHora());
            folha->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(folha.get()));
        }
        EXPECT_TRUE(folha->MostraPagina(QString::fromUtf8(titulo))) << titulo;
        return folha->GetPagina(QString::fromUtf8(titulo));
    }
    // The sheet closed as its command leaves it: gone once its loop has ended.
    void FechaFolha() {
        folha->close();
        folha.reset();
    }

    // The meeting day 12/06/2099 of "1º Período".
    Celula Dia() {
        auto* pagina = qobject_cast<CConfigReuniao*>(Pagina("Reuniões"));
        QTreeWidget* arvore = pagina->GetArvore();
        const auto item = [arvore] { return arvore->topLevelItem(0)->child(0); };
        return {[arvore] { return arvore; },
                [arvore, item] {
                    arvore->setCurrentItem(item());
                    arvore->editItem(item());
                },
                [item] { return item()->text(0); },
                [pagina] { return pagina->GetConfiguracoes().Procura(2)->m_Nome; },
                [pagina] { return Vazio(pagina->GetHoras()); },
                [this] { FechaFolha(); }};
    }

    // Its first hour, 14:00.
    Celula Hora() {
        auto* pagina = qobject_cast<CConfigReuniao*>(Pagina("Reuniões"));
        QTreeWidget* arvore = pagina->GetArvore();
        arvore->setCurrentItem(arvore->topLevelItem(0)->child(0));
        QTreeWidget* horas = pagina->GetHoras();
        return {
            [horas] { return horas; },
            [horas] {
                horas->setFocus();
                horas->setCurrentItem(horas->topLevelItem(0));
                horas->editItem(horas->topLevelItem(0));
            },
            [horas] { return horas->topLevelItem(0)->text(0); },
            [pagina] { return pagina->GetConfiguracoes().Procura(2)->GetItemHora(0).m_Hora.Format("%H:%M"); },
            [arvore] { return Vazio(arvore); },
            [this] { FechaFolha(); }};
    }

    // The first name of a designation list, renamed in place (F2).
    Celula Designacao(const char* titulo) {
        auto* pagina = qobject_cast<CDesigDlg*>(Pagina(titulo));
        CListCtrlEx* lista = pagina->GetLista();
        return {[lista] { return lista; },
                [this, titulo, lista] {
                    folha->MostraPagina(QString::fromUtf8(titulo));
                    lista->setFocus();
                    lista->setCurrentItem(lista->topLevelItem(0));
                    lista->topLevelItem(0)->setSelected(true);
                    lista->editItem(lista->topLevelItem(0), 0);
                },
                [lista] { return lista->topLevelItem(0)->text(0); },
                [pagina] { return pagina->GetNomes().join(QLatin1Char(',')); },
                // The term's days and slots are locked (it has calendar weeks), their buttons off:
                // the click goes to the tab of another page.
                [this] {
                    QTabBar* separadores = folha->GetTabs()->tabBar();
                    return std::make_pair(static_cast<QWidget*>(separadores),
                                          separadores->tabRect(0).center());
                },
                [this] { FechaFolha(); }};
    }
    Celula Dias() { return Designacao("Dias"); }
    Celula Tempos() { return Designacao("Tempos"); }

protected:
    static std::pair<QWidget*, QPoint> Centro(QWidget* campo) { return {campo, campo->rect().center()}; }
    // Below the rows of a list.
    static std::pair<QWidget*, QPoint> Vazio(QAbstractItemView* vista) {
        return {vista->viewport(), QPoint(vista->viewport()->width() / 2, vista->viewport()->height() - 3)};
    }

    // The editor that is open in the view.
    static QLineEdit* Editor(QAbstractItemView* vista) {
        for (QLineEdit* editor : vista->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    static void Sai(ESaida saida, QLineEdit* editor, const Celula& celula) {
        QAbstractItemView* vista = celula.vista();
        switch (saida) {
        case ESaida::Enter:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case ESaida::Tab:
            QTest::keyClick(editor, Qt::Key_Tab);
            break;
        case ESaida::Esc:
            QTest::keyClick(editor, Qt::Key_Escape);
            break;
        case ESaida::CliqueNoutroCampo: {
            const auto [campo, ponto] = celula.outroCampo();
            QTest::mouseClick(campo, Qt::LeftButton, {}, ponto);
            break;
        }
        case ESaida::CliqueNoVazio: {
            const auto [lista, ponto] = Vazio(vista);
            QTest::mouseClick(lista, Qt::LeftButton, {}, ponto);
            break;
        }
        case ESaida::FechoDaJanela:
            celula.fecha();
            break;
        }
    }

    static void Responde(QMessageBox* caixa, EResposta resposta) {
        switch (resposta) {
        case EResposta::Enter:
            QTest::keyClick(caixa, Qt::Key_Return);
            break;
        case EResposta::Espaco:
            QTest::keyClick(caixa->button(QMessageBox::Ok), Qt::Key_Space);
            break;
        case EResposta::Clique:
            QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        }
    }

    CMainFrame* frame = nullptr;
    std::unique_ptr<CDesigPropSheet> folha;
    std::shared_ptr<ContaCaixas> contador = std::make_shared<ContaCaixas>();
    std::shared_ptr<CMessageHandler> anterior;
    FakeAtribDialogos dialogos;
    CEditoresPerdidos perdidos;
};

TEST_P(EdicaoNaCelulaTest, ARefusedValueGetsOneBoxOnceTheEditorHasClosedAndTheCellShowsWhatItHeld) {
    const EditorNaCelula& e = GetParam();
    std::optional<Celula> celula;
    for (const char* valor : e.recusados)
        for (const ESaida saida : {ESaida::Enter, ESaida::Tab, ESaida::Esc, ESaida::CliqueNoutroCampo,
                                   ESaida::CliqueNoVazio, ESaida::FechoDaJanela}) {
            const bool comCaixa = e.caixa && saida != ESaida::Esc;
            const std::vector<EResposta> respostas =
                comCaixa ? std::vector<EResposta>{EResposta::Enter, EResposta::Espaco, EResposta::Clique}
                         : std::vector<EResposta>{EResposta::Enter};
            for (const EResposta resposta : respostas) {
                SCOPED_TRACE(std::string("\"") + valor + "\", " + Nome(saida) + ", resposta " +
                             std::to_string(static_cast<int>(resposta)));
                if (!celula)
                    celula = (this->*e.abre)();
                const QString antes = celula->texto();
                const QString guardado = celula->guardado();
                // A window manager gives the window back its activation when a box closes; the
                // offscreen platform leaves none active.
                QWidget* janela = celula->vista()->window();
                QApplication::setActiveWindow(janela);
                ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
                celula->edita();
                QLineEdit* editor = Editor(celula->vista());
                ASSERT_NE(editor, nullptr) << "the cell's editor is open";
                ASSERT_TRUE(editor->hasFocus());
                editor->selectAll();
                QTest::keyClick(editor, Qt::Key_Backspace);
                QTest::keyClicks(editor, QString::fromUtf8(valor));
                contador->caixas = 0;
                if (comCaixa)
                    NaCaixa(QString::fromUtf8(e.caixa), [resposta](QMessageBox* caixa) {
                        SaveScreen(caixa, QStringLiteral("edicao_na_celula_caixa"));
                        Responde(caixa, resposta);
                    });
                Sai(saida, editor, *celula);
                if (saida == ESaida::FechoDaJanela)
                    celula.reset();
                ASSERT_TRUE(EsperaQue([&] {
                    return contador->caixas == (comCaixa ? 1 : 0) && !QApplication::activeModalWidget() &&
                           VigiaCaixas::Instancia().Pendentes() == 0;
                })) << contador->caixas
                    << " caixas";
                // Whatever else was queued (the list filled again, the edit started again).
                QCoreApplication::processEvents();
                EXPECT_EQ(contador->caixas, comCaixa ? 1 : 0);
                if (!celula) {
                    celula = (this->*e.abre)();
                } else if (QLineEdit* aberto = Editor(celula->vista())) {
                    // The edit started again on the refused cell, or Tab went on to the next one.
                    EXPECT_TRUE((e.recomeca && comCaixa) || saida == ESaida::Tab);
                    if (e.recomeca && comCaixa) {
                        EXPECT_EQ(aberto->text(), antes) << "the edit starts again from the value held";
                    }
                    QTest::keyClick(aberto, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(contador->caixas, comCaixa ? 1 : 0) << "the value it held is no refusal";
                } else {
                    EXPECT_FALSE(e.recomeca && comCaixa) << "the edit starts again";
                }
                EXPECT_EQ(Editor(celula->vista()), nullptr);
                EXPECT_EQ(celula->texto(), antes);
                EXPECT_EQ(celula->guardado(), guardado);
            }
        }
}

// A new meeting day keeps "Novo Dia", itself no date, until a date is typed: every way of leaving
// it with a refused text gets one box and the edit again, also where Qt opens the edit again at
// once (Tab on the last day), and a date then takes.
TEST_F(EdicaoNaCelulaTest, ANewDayGetsOneBoxPerRefusalUntilADateIsTyped) {
    auto* pagina = qobject_cast<CConfigReuniao*>(Pagina("Reuniões"));
    QTreeWidget* arvore = pagina->GetArvore();
    const Celula dia{
        [arvore] { return arvore; }, {}, {}, {}, [pagina] { return Vazio(pagina->GetHoras()); }, {}};
    int n = 0;
    for (const ESaida saida :
         {ESaida::Enter, ESaida::Tab, ESaida::CliqueNoutroCampo, ESaida::CliqueNoVazio}) {
        SCOPED_TRACE(Nome(saida));
        QApplication::setActiveWindow(folha.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(folha.get()));
        arvore->setCurrentItem(arvore->topLevelItem(0));
        QTest::mouseClick(Controlo<QPushButton>(pagina, 1038), Qt::LeftButton);
        QLineEdit* editor = Editor(arvore);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Novo Dia"));
        editor->setText(QStringLiteral("ab"));
        contador->caixas = 0;
        NaCaixa(QStringLiteral("Data Inválida!"),
                [](QMessageBox* caixa) { Responde(caixa, EResposta::Enter); });
        Sai(saida, editor, dia);
        ASSERT_TRUE(EsperaQue([&] {
            return contador->caixas > 0 && !QApplication::activeModalWidget() &&
                   VigiaCaixas::Instancia().Pendentes() == 0;
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(contador->caixas, 1);
        QLineEdit* outra = Editor(arvore);
        ASSERT_NE(outra, nullptr) << "the edit starts again";
        EXPECT_EQ(outra->text(), QStringLiteral("Novo Dia"));
        const QString data = QStringLiteral("%1/06/2099").arg(++n);
        outra->setText(data);
        QTest::keyClick(outra, Qt::Key_Return);
        // The days in date order, the new one before 12/06/2099.
        EXPECT_TRUE(EsperaQue([&] {
            return arvore->topLevelItem(0)->child(n - 1)->text(0) == QStringLiteral("0%1/06/2099").arg(n);
        }));
        EXPECT_EQ(contador->caixas, 1);
        EXPECT_EQ(Editor(arvore), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Celulas, EdicaoNaCelulaTest,
    ::testing::Values(
        EditorNaCelula{
            "DuracaoDeUmaAula", {"9", "0"}, "Valor impossivel.", false, &EdicaoNaCelulaTest::Duracao},
        EditorNaCelula{"DiaDeReuniao", {"ab"}, "Data Inválida!", true, &EdicaoNaCelulaTest::Dia},
        EditorNaCelula{"HoraDeReuniao", {"ab"}, "Hora Inválida!", true, &EdicaoNaCelulaTest::Hora},
        EditorNaCelula{"NomeDeUmDia", {""}, nullptr, false, &EdicaoNaCelulaTest::Dias},
        EditorNaCelula{"NomeDeUmTempo", {""}, nullptr, false, &EdicaoNaCelulaTest::Tempos}),
    NomeCaso());

} // namespace
