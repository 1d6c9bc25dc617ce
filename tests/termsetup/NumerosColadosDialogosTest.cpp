// A text that is not a number pasted into a number box of a dialog that has its own OK: an
// algorithm's parameters, the term's set-up sheet (the box in front, or on a page the user left
// for another), the optimisation weights sheet, "Alterar Disciplina" and a form's selection
// conditions. Return in the box (OK is the default) and a click on OK (and on "Aplicar" in a
// sheet) keep the dialog open with the box as a form's save leaves it: a beep for each refused
// character, the text from the last of them selected, the focus in the box, its page in front;
// and nothing is stored or handed back. A number typed over it then and Return: the dialog takes
// it as before.
#include "store/StoreFixture.h"
#include "support/NomeCaso.h"
#include "support/Screens.h"

#include "assignui/DlgAlterarDisc.h"
#include "controls/FMEdit.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optim/search/AlgoritmoParam.h"
#include "optimui/DlgSAParam.h"
#include "optimui/ParOptimiSheet.h"
#include "pickers/DlgSelSala.h"
#include "termsetup/DesigPropSheet.h"
#include "termsetup/ServicDocPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

namespace {

class NumerosColadosDialogos;

// The dialog a row opens, with the box it pastes into, a sheet's "Aplicar" and the value it keeps.
struct SDialogoAberto {
    QDialog* dialogo;
    FMEdit* caixa;
    QPushButton* aplicar;
    // What the dialog stored or hands back, as text.
    std::function<QString()> valor;
    // What the user does after the paste and before Return (nothing, or going to another page).
    std::function<void()> depoisDeColar;
};

struct SColado {
    const char* nome;
    std::function<SDialogoAberto(NumerosColadosDialogos&)> abre;
    const char* colado;
    QString mostrado; // the box's text after the paste (the box's limit may cut it)
    QString selecionado;
    int beeps;
    QString bom;     // the number typed over it then
    QString gravado; // the value the dialog then takes
};

void PrintTo(const SColado& caso, std::ostream* os) {
    *os << caso.nome;
}

class NumerosColadosDialogos : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Exec("UPDATE Epocas SET Creditos_Noite=2.5 WHERE NumEpoca=1");
        ParamOptimizacao omissao;
        ASSERT_TRUE(omissao.Save(school.get(), 1));
        tab = Abre();
        ASSERT_NE(tab->GetEpoca(), nullptr);
    }

public:
    QString Guardado(const char* sql) { return Scalar(QString::fromUtf8(sql)).toString(); }

    std::unique_ptr<TabHora> tab;
    std::unique_ptr<QDialog> dialogo;
    CSAParam sa;
    std::unique_ptr<ParamOptimizacao> copia;
    QString sigla, tipo, inicial, epoca, final_;
};

// The dialog's "OK": the default button beside "Cancelar".
QPushButton* Ok(QDialog* dlg) {
    auto* botoes = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton* b : botoes ? botoes->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (b->isDefault())
            return b;
    return nullptr;
}

template <class D> D* Guarda(NumerosColadosDialogos& t, D* d) {
    t.dialogo.reset(d);
    return d;
}

// The set-up sheet's "Docentes" page and its night credits; `outra`: the page the user goes to
// after the paste, by its tab, before he presses Return or clicks OK.
SDialogoAberto Configurar(NumerosColadosDialogos& t, const char* outra) {
    auto* folha = Guarda(t, new CDesigPropSheet(QStringLiteral("Configurar ..."), nullptr, t.tab.get()));
    folha->MostraPagina(QStringLiteral("Docentes"));
    auto* pagina = qobject_cast<CServicDocPage*>(folha->GetPagina(QStringLiteral("Docentes")));
    std::function<void()> depois;
    if (outra)
        depois = [folha, outra] {
            QTabBar* separadores = folha->GetTabs()->tabBar();
            const int i = folha->GetTabs()->indexOf(folha->GetPagina(QString::fromUtf8(outra)));
            QTest::mouseClick(separadores, Qt::LeftButton, {}, separadores->tabRect(i).center());
            ASSERT_EQ(folha->GetTabs()->currentIndex(), i);
        };
    return {folha, pagina->GetCreditos(), folha->GetAplicar(),
            [&t] { return t.Guardado("SELECT Creditos_Noite FROM Epocas WHERE NumEpoca=1"); }, depois};
}

const SColado kColados[] = {
    {"parametros_do_algoritmo",
     [](NumerosColadosDialogos& t) -> SDialogoAberto {
         auto* dlg = Guarda(t, new CDlgSAParam(&t.sa, 12, nullptr));
         return {dlg, dlg->findChild<FMEdit*>(QStringLiteral("1007")), nullptr,
                 [&t] { return QString::number(t.sa.m_nVizinhos); }, nullptr};
     },
     "abc", QStringLiteral("abc"), QStringLiteral("c"), 3, QStringLiteral("7"), QStringLiteral("7")},
    {"configurar_docentes", [](NumerosColadosDialogos& t) { return Configurar(t, nullptr); }, "12a",
     QStringLiteral("12a"), QStringLiteral("a"), 1, QLocale().toString(1.5), QStringLiteral("1.5")},
    {"configurar_pagina_deixada", [](NumerosColadosDialogos& t) { return Configurar(t, "Salas"); }, "1a2",
     QStringLiteral("1a2"), QStringLiteral("a2"), 1, QStringLiteral("3"), QStringLiteral("3")},
    {"pesos_de_otimizacao",
     [](NumerosColadosDialogos& t) -> SDialogoAberto {
         t.copia = std::make_unique<ParamOptimizacao>(t.tab->GetParametros());
         auto* folha = Guarda(
             t, new CParOptimiSheet(t.copia.get(), QStringLiteral("Parâmetros de Otimização"), nullptr));
         folha->GetTabs()->setCurrentIndex(1);
         return {folha, folha->GetTabs()->widget(1)->findChild<FMEdit*>(QStringLiteral("1016")),
                 folha->GetAplicar(),
                 [&t] {
                     return t.Guardado("SELECT PesoDocDiasAulas FROM ParametrosOptimizacao WHERE NumEpoca=1");
                 },
                 nullptr};
     },
     // A soft weight takes one character: the paste is cut to it.
     "x7", QStringLiteral("x"), QStringLiteral("x"), 1, QStringLiteral("4"), QStringLiteral("4")},
    {"alterar_disciplina",
     [](NumerosColadosDialogos& t) -> SDialogoAberto {
         auto* dlg = Guarda(t, new CDlgAlterarDisc(nullptr, t.tab.get(), QStringLiteral("MAT"), LessonType(1),
                                                   QString(), 5.0, 3, 25, false, nullptr));
         return {dlg, dlg->findChild<FMEdit*>(QStringLiteral("1002")), nullptr,
                 [dlg] { return QString::number(dlg->GetAlunos()); }, nullptr};
     },
     "12a", QStringLiteral("12a"), QStringLiteral("a"), 1, QStringLiteral("30"), QStringLiteral("30")},
    {"condicoes_de_seleccao",
     [](NumerosColadosDialogos& t) -> SDialogoAberto {
         auto* dlg = Guarda(t, new TDlgSelSala(nullptr, t.tab.get(), &t.sigla, &t.tipo, &t.inicial, &t.epoca,
                                               &t.final_, false));
         return {dlg, dlg->GetInicial(), nullptr, [&t] { return t.inicial; }, nullptr};
     },
     "a1b", QStringLiteral("a1b"), QStringLiteral("b"), 2, QStringLiteral("2"), QStringLiteral("2")},
};

class NumerosColadosDialogosTabela : public NumerosColadosDialogos,
                                     public ::testing::WithParamInterface<SColado> {};

TEST_P(NumerosColadosDialogosTabela, OKRefusesAPastedTextAsTheBoxDoesAndTakesANumberAsBefore) {
    const SColado& caso = GetParam();
    const SDialogoAberto a = caso.abre(*this);
    ASSERT_TRUE(a.dialogo && a.caixa);
    a.dialogo->show();
    a.dialogo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.dialogo));
    QPushButton* ok = Ok(a.dialogo);
    ASSERT_NE(ok, nullptr);
    const QString antes = a.valor();
    a.caixa->setFocus();
    a.caixa->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8(caso.colado));
    QTest::keyClick(a.caixa, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(a.caixa->text(), caso.mostrado);
    if (a.depoisDeColar)
        a.depoisDeColar();
    ASSERT_FALSE(HasFatalFailure());
    const auto recusado = [&](const char* como) {
        SCOPED_TRACE(como);
        QApplication::processEvents();
        EXPECT_TRUE(a.dialogo->isVisible());
        EXPECT_EQ(a.valor(), antes);
        EXPECT_TRUE(a.caixa->isVisible());
        EXPECT_TRUE(a.caixa->hasFocus());
        EXPECT_EQ(a.caixa->text(), caso.mostrado);
        EXPECT_EQ(a.caixa->selectedText(), caso.selecionado);
    };
    // Return where the user stands: the box, or what the page he went to gave the focus to.
    int beeps = recorder->beeps;
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_Return);
    recusado("Return");
    EXPECT_EQ(recorder->beeps - beeps, caso.beeps);
    SaveScreen(a.dialogo, QStringLiteral("numero_colado_dialogo_") + QString::fromUtf8(caso.nome));
    for (QPushButton* botao : {ok, a.aplicar}) {
        if (!botao)
            continue;
        beeps = recorder->beeps;
        QTest::mouseClick(botao, Qt::LeftButton);
        recusado(qPrintable(botao->text()));
        EXPECT_GE(recorder->beeps - beeps, caso.beeps);
    }
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    a.caixa->selectAll();
    QTest::keyClicks(a.caixa, caso.bom);
    QTest::keyClick(a.caixa, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(a.dialogo->isVisible());
    EXPECT_EQ(a.dialogo->result(), int(QDialog::Accepted));
    EXPECT_EQ(a.valor(), caso.gravado);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogos, NumerosColadosDialogosTabela, ::testing::ValuesIn(kColados), NomeCaso());

} // namespace
