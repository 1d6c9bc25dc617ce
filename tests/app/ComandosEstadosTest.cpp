// Every command of the main window and of the child windows it opens, in the states a school
// can be in: each is disabled, or refuses with a box, or runs; none throws out of its handler,
// none reaches the application's last guard, and the program is still there afterwards.
#include "AppFixture.h"

#include "DemoSchool.h"
#include "EscolaInicial.h"

#include "app/MainFrameBaseDados.h"
#include "app/MainFrameExportaPlataformas.h"
#include "app/OrvoApplication.h"
#include "forms/OrvoFormView.h"
#include "framework/CommandTable.h"
#include "model/Epoca.h"
#include "platform/FileChooser.h"
#include "platform/TrcLogger.h"
#include "store/OrvoCursorEpoca.h"
#include "support/OutroUtilizador.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTextStream>
#include <QTreeView>
#include <QWizard>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

// Answers every modal window a command opens: first as OK does (the default button, so that
// the command goes on), then, when the same window is still there a moment later, as Cancelar
// does. The answers are posted, never given inside the timer's own call, so that a window
// opened by an answer is answered in turn. After `limite` windows every one is cancelled.
// `antes`, when set, sees each window once before its first answer; a window it closed gets none.
class CRespondeJanelas : public QObject {
public:
    explicit CRespondeJanelas(int limite = 30) : m_nLimite(limite) {
        connect(&m_Relogio, &QTimer::timeout, this, &CRespondeJanelas::Responde);
        m_Relogio.start(5);
    }
    QStringList titulos;
    std::function<void(QWidget*)> antes;

    // A list or tree with nothing chosen gets its first item chosen, as a user picks one.
    static void EscolhePrimeiro(QWidget* janela) {
        for (auto* vista : janela->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* modelo = vista->model();
            if (!vista->isVisible() || !modelo || !vista->selectionModel() ||
                vista->selectionModel()->hasSelection())
                continue;
            QModelIndex i = modelo->index(0, 0);
            while (i.isValid() && modelo->rowCount(i) > 0)
                i = modelo->index(0, 0, i);
            if (!i.isValid())
                continue;
            vista->setCurrentIndex(i);
            vista->selectionModel()->select(i,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }

private:
    void Responde() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || m_Pendente || janela == m_pEmExame)
            return;
        const bool tentada = std::any_of(m_Tentadas.begin(), m_Tentadas.end(),
                                         [janela](const QPointer<QWidget>& w) { return w == janela; });
        m_Pendente = true;
        QPointer<QWidget> alvo(janela);
        const bool aceita = !tentada && titulos.size() < m_nLimite;
        if (!tentada) {
            m_Tentadas << alvo;
            titulos << janela->metaObject()->className() + QStringLiteral(" \"") + janela->windowTitle() +
                           QLatin1Char('"');
        }
        QTimer::singleShot(0, this, [this, alvo, aceita, primeira = !tentada] {
            m_Pendente = false;
            if (!alvo)
                return;
            if (primeira && antes) {
                // Meanwhile the window gets no answer; one it opens does.
                m_pEmExame = alvo;
                antes(alvo);
                m_pEmExame = nullptr;
                if (!alvo || !alvo->isVisible())
                    return;
            }
            if (aceita && Aceita(alvo))
                return;
            if (auto* dlg = qobject_cast<QDialog*>(alvo.data()))
                dlg->reject();
            else
                alvo->close();
        });
    }

    // Presses what OK would; false when the window has no such button.
    static bool Aceita(QWidget* janela) {
        EscolhePrimeiro(janela);
        if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
            if (QAbstractButton* b = caixa->defaultButton()) {
                b->click();
                return true;
            }
            return false;
        }
        if (auto* assistente = qobject_cast<QWizard*>(janela)) {
            QAbstractButton* fim = assistente->button(QWizard::FinishButton);
            QAbstractButton* seguinte = assistente->button(QWizard::NextButton);
            QAbstractButton* b = fim && fim->isVisible() && fim->isEnabled() ? fim : seguinte;
            if (b && b->isEnabled()) {
                b->click();
                return true;
            }
            return false;
        }
        for (auto* caixa : janela->findChildren<QDialogButtonBox*>()) {
            for (auto botao : {QDialogButtonBox::Ok, QDialogButtonBox::Yes, QDialogButtonBox::Save,
                               QDialogButtonBox::Open, QDialogButtonBox::Apply}) {
                QPushButton* b = caixa->button(botao);
                if (b && b->isVisible() && b->isEnabled()) {
                    b->click();
                    return true;
                }
            }
        }
        for (auto* b : janela->findChildren<QPushButton*>()) {
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                return true;
            }
        }
        if (auto* dlg = qobject_cast<QDialog*>(janela)) {
            dlg->accept();
            return true;
        }
        return false;
    }

    QTimer m_Relogio;
    QList<QPointer<QWidget>> m_Tentadas;
    bool m_Pendente = false;
    QPointer<QWidget> m_pEmExame;
    int m_nLimite;
};

// Lets what a command or a click posted run; a modal window or popup it left open without waiting
// for it (other than 'fica', the window being looked at) is answered meanwhile by the answerer in
// force.
void Assenta(QWidget* fica = nullptr) {
    QCoreApplication::processEvents();
    const QPointer<QWidget> janela(fica);
    EXPECT_TRUE(EsperaQue([janela] {
        QWidget* modal = QApplication::activeModalWidget();
        return (!modal || modal == janela.data()) && !QApplication::activePopupWidget();
    }));
}

// Every file to write goes into one folder of the test.
class CEscolhaNaPasta : public CFileChooser {
public:
    explicit CEscolhaNaPasta(QString pasta) : m_sPasta(std::move(pasta)) {}
    bool EscolheFicheiroGravar(const QString&, const QStringList&, const QStringList&,
                               const QString& extensao, const QString& nome, QString& caminho,
                               int& filtro) override {
        QString ficheiro = nome.isEmpty() ? QStringLiteral("saida") : QFileInfo(nome).fileName();
        if (!extensao.isEmpty() && QFileInfo(ficheiro).suffix().isEmpty())
            ficheiro += QLatin1Char('.') + extensao;
        caminho = QDir(m_sPasta).filePath(ficheiro);
        filtro = 1;
        return true;
    }

private:
    QString m_sPasta;
};

// The places of a list that hold no row: right of the first row's last column, below the last
// row, and the first section of each header; each only where the list leaves room for it.
std::vector<std::pair<QWidget*, QPoint>> LugaresSemLinha(QAbstractItemView* vista) {
    std::vector<std::pair<QWidget*, QPoint>> lugares;
    QWidget* area = vista->viewport();
    const QModelIndex primeira = vista->model() ? vista->model()->index(0, 0) : QModelIndex();
    if (primeira.isValid()) {
        const QPoint lado(area->width() - 3, vista->visualRect(primeira).center().y());
        if (area->rect().contains(lado) && !vista->indexAt(lado).isValid())
            lugares.emplace_back(area, lado);
    }
    const QPoint baixo(area->width() / 3, area->height() - 3);
    if (!vista->indexAt(baixo).isValid())
        lugares.emplace_back(area, baixo);
    std::vector<QHeaderView*> cabecalhos;
    if (auto* arvore = qobject_cast<QTreeView*>(vista))
        cabecalhos = {arvore->header()};
    else if (auto* tabela = qobject_cast<QTableView*>(vista))
        cabecalhos = {tabela->horizontalHeader(), tabela->verticalHeader()};
    for (QHeaderView* h : cabecalhos) {
        if (!h || !h->isVisible() || h->count() == 0)
            continue;
        const int s = h->logicalIndex(0);
        const int meio = h->sectionViewportPosition(s) + h->sectionSize(s) / 2;
        lugares.emplace_back(h->viewport(), h->orientation() == Qt::Horizontal
                                                ? QPoint(meio, h->height() / 2)
                                                : QPoint(h->width() / 2, meio));
    }
    return lugares;
}

// In every list the window shows: a click and a double click where no row is (LugaresSemLinha),
// then each item signal with no item (a click, double click, press or activation beside the rows)
// and no current item. The classes of the lists and of the widgets around them are added to
// 'vistas'.
void PicaListas(QWidget* janela, QSet<QString>& vistas) {
    QList<QPointer<QAbstractItemView>> listas;
    for (auto* vista : janela->findChildren<QAbstractItemView*>())
        if (vista->isVisible())
            listas << vista;
    for (const QPointer<QAbstractItemView>& vista : listas) {
        if (!vista || !vista->isVisible())
            continue;
        for (QWidget* w = vista; w && w != janela->parentWidget(); w = w->parentWidget())
            vistas.insert(QString::fromLatin1(w->metaObject()->className()));
        for (const auto& [alvo, ponto] : LugaresSemLinha(vista)) {
            QPointer<QWidget> guarda(alvo);
            QTest::mouseClick(alvo, Qt::LeftButton, {}, ponto);
            if (guarda)
                QTest::mouseDClick(alvo, Qt::LeftButton, {}, ponto);
            if (!vista)
                break;
        }
        const QModelIndex nenhum;
        for (auto sinal : {&QAbstractItemView::clicked, &QAbstractItemView::doubleClicked,
                           &QAbstractItemView::pressed, &QAbstractItemView::activated})
            if (vista)
                emit(vista->*sinal)(nenhum);
        if (vista && vista->selectionModel())
            vista->selectionModel()->setCurrentIndex(nenhum, QItemSelectionModel::NoUpdate);
    }
}

enum class EResultado { Desactivado, Recusou, Correu, Falhou };

const char* NomeResultado(EResultado r) {
    switch (r) {
    case EResultado::Desactivado:
        return "desactivado";
    case EResultado::Recusou:
        return "recusou";
    case EResultado::Correu:
        return "correu";
    case EResultado::Falhou:
        return "FALHOU";
    }
    return "";
}

class ComandosEstadosTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db.reset();
        pastaSaidas = dir.filePath(QStringLiteral("saidas"));
        QDir().mkpath(pastaSaidas);
        escolha = std::make_shared<CEscolhaNaPasta>(pastaSaidas);
        escolhaAnterior = CFileChooser::Install(escolha);
        CMainFrame::SetUrlOpener([](const QUrl&) { return true; });
        pastaAnterior = QDir::currentPath();
        QDir::setCurrent(pastaSaidas);
    }
    void TearDown() override {
        app.reset();
        if (!pastaSoLeitura.isEmpty()) {
            QFile::setPermissions(pastaSoLeitura, Todos());
            QFile::setPermissions(QDir(pastaSoLeitura).filePath(QStringLiteral("Orvo.mdb")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QDir::setCurrent(pastaAnterior);
        CMainFrame::SetUrlOpener(nullptr);
        CFileChooser::Install(escolhaAnterior);
        AppTest::TearDown();
    }

    static QFileDevice::Permissions Todos() {
        return QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
               QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther |
               QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    }

    // The demo school with its lessons placed, in a file and folder that cannot be written (the
    // program runs on it as another user, CComoOutroUtilizador, where the test is root); the
    // test's own folders stay open to that user. Empty when it could not be made.
    QString EscolaDemoSoLeitura() {
        const QString pasta = dir.filePath(QStringLiteral("leitura"));
        QDir().mkpath(pasta);
        const QString modelo = QDir(pasta).filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        if (!CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(modelo, true, &erro)) {
            ADD_FAILURE() << erro.toStdString();
            return QString();
        }
        const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto entrada = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // The other user reaches the test's folders and writes its settings, data and outputs.
        for (const QString& p :
             {dir.path(), pastaDados, pastaSaidas, dir.filePath(QStringLiteral("settings"))})
            QFile::setPermissions(p, Todos());
        pastaSoLeitura = pasta;
        if (!QFile::setPermissions(modelo, leitura) || !QFile::setPermissions(pasta, leitura | entrada)) {
            ADD_FAILURE() << "permissões de " << pasta.toStdString();
            return QString();
        }
        soLeitura = true;
        return modelo;
    }

    // The state's database copied afresh, and the program started on it.
    CMainFrame* IniciaEm(const QString& modelo) {
        app.reset();
        if (soLeitura)
            return Arranca(modelo);
        const QString copia = dir.filePath(QStringLiteral("estado/Orvo.mdb"));
        QDir().mkpath(QFileInfo(copia).absolutePath());
        for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(copia + sufixo);
        if (!QFile::copy(modelo, copia))
            return nullptr;
        return Arranca(copia);
    }
    CMainFrame* Arranca(const QString& caminho) {
        app = std::make_unique<COrvo32App>();
        app->SetMostraAviso(false);
        if (!app->InitInstance(caminho))
            return nullptr;
        CMainFrame* frame = app->GetMainFrame();
        frame->resize(1100, 700);
        frame->show();
        QCoreApplication::processEvents();
        return frame;
    }

    // Runs one command as its menu item would, every window it opens answered ('antes' sees each
    // first).
    EResultado Corre(CMainFrame* frame, int id, QString& detalhe,
                     std::function<void(QWidget*)> antes = nullptr) {
        frame->updateActions();
        QAction* action = frame->GetRegistry()->Action(id);
        if (!action->isEnabled())
            return EResultado::Desactivado;
        const qsizetype caixas = recorder->Erros().size();
        const qsizetype icones = recorder->icons.size();
        recorder->answer = IDYES;
        CRespondeJanelas respostas;
        respostas.antes = std::move(antes);
        try {
            frame->OnCommand(id);
            Assenta();
        } catch (const std::exception& e) {
            detalhe = QStringLiteral("excepção: ") + QString::fromLocal8Bit(e.what());
            return EResultado::Falhou;
        } catch (const CADOException& e) {
            detalhe = QStringLiteral("excepção da base de dados: ") + e.GetErrorMessage();
            return EResultado::Falhou;
        } catch (...) {
            detalhe = QStringLiteral("excepção");
            return EResultado::Falhou;
        }
        const QStringList novas = recorder->Erros().mid(caixas);
        ultimas = {novas, recorder->icons.mid(icones)};
        for (const QString& caixa : novas)
            if (caixa.startsWith(QStringLiteral("Erro inesperado")))
                detalhe = caixa;
        if (!respostas.titulos.isEmpty())
            detalhe += QStringLiteral(" janelas: ") + respostas.titulos.join(QStringLiteral(", "));
        if (!novas.isEmpty())
            detalhe += QStringLiteral(" caixas: ") +
                       novas.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!novas.filter(QStringLiteral("Erro inesperado")).isEmpty())
            return EResultado::Falhou;
        return novas.isEmpty() ? EResultado::Correu : EResultado::Recusou;
    }

    // The windows the frame shows now.
    static QList<QMdiSubWindow*> Janelas(CMainFrame* frame) { return frame->GetMdiArea()->subWindowList(); }

    // Every command of the main window in the state, and every command of each child window a
    // command opened there; one line per command in the state's table. Failures are listed.
    QStringList Percorre(const QString& estado, const QString& modelo, QTextStream& tabela) {
        QStringList falhas;
        CMainFrame* frame = IniciaEm(modelo);
        if (!frame) {
            falhas << estado + QStringLiteral(": o programa não arrancou");
            return falhas;
        }
        std::vector<int> ids = frame->GetRegistry()->Ids();
        ids.erase(std::remove(ids.begin(), ids.end(), static_cast<int>(ID_APP_EXIT)), ids.end());
        ids.push_back(ID_APP_EXIT);
        for (int id : ids) {
            QPointer<CMainFrame> guarda(frame);
            QString detalhe;
            ultimas = {};
            const EResultado r = Corre(frame, id, detalhe);
            principais[id] = {r, ultimas.first, ultimas.second};
            tabela << estado << '\t' << id << '\t' << NomeResultado(r) << '\t' << detalhe << '\n';
            if (r == EResultado::Falhou)
                falhas << QStringLiteral("%1: %2 %3").arg(estado).arg(id).arg(detalhe);
            if (r == EResultado::Desactivado)
                continue;
            if (id == ID_APP_EXIT)
                break;
            if (!guarda || !guarda->isVisible())
                falhas << QStringLiteral("%1: %2 fechou o programa").arg(estado).arg(id);
            else if (fotos)
                SaveScreen(frame, QStringLiteral("comandos_%1_%2").arg(estado).arg(id));
            // A window it opened: each command the window handles itself, closing it last. The
            // window is made active before each; closed meanwhile, the same command opens it again.
            QPointer<COrvoChildFrame> filha = guarda ? frame->ActiveChildFrame() : nullptr;
            if (filha) {
                const QString janela = filha->windowTitle();
                std::vector<int> daJanela;
                for (int outro : frame->GetRegistry()->Ids())
                    if (outro != ID_APP_EXIT && outro != ID_FECHAR &&
                        filha->IsCommandEnabled(outro).has_value())
                        daJanela.push_back(outro);
                daJanela.push_back(ID_FECHAR);
                for (int outro : daJanela) {
                    if (!guarda)
                        break;
                    if (!filha) {
                        QString d;
                        Corre(frame, id, d);
                        filha = frame->ActiveChildFrame();
                        if (!filha)
                            break;
                    }
                    frame->GetMdiArea()->setActiveSubWindow(filha);
                    QString d;
                    const EResultado rf = Corre(frame, outro, d);
                    tabela << estado << '\t' << id << " > " << janela << '\t' << outro << '\t'
                           << NomeResultado(rf) << '\t' << d << '\n';
                    if (rf == EResultado::Falhou)
                        falhas << QStringLiteral("%1: %2 > %3 %4").arg(estado, janela).arg(outro).arg(d);
                    if (!guarda || !guarda->isVisible())
                        falhas
                            << QStringLiteral("%1: %2 > %3 fechou o programa").arg(estado, janela).arg(outro);
                }
            }
            // The next command starts from the state again.
            frame = IniciaEm(modelo);
            if (!frame) {
                falhas << estado + QStringLiteral(": o programa não voltou a arrancar");
                break;
            }
        }
        return falhas;
    }

    // The state's table in the screens folder, its failures checked.
    void Verifica(const QString& estado, const QString& modelo) {
        QFile ficheiro(QDir(ScreensDir()).filePath(QStringLiteral("comandos_%1.txt").arg(estado)));
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream tabela(&ficheiro);
        QStringList falhas;
        {
            std::optional<CComoOutroUtilizador> outro;
            if (soLeitura)
                outro.emplace();
            falhas = Percorre(estado, modelo, tabela);
            app.reset();
        }
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    }

    // A new empty school, as "orvo-demo --empty" makes it.
    QString EscolaVazia(const QString& nome) {
        const QString modelo = dir.filePath(nome);
        QString erro;
        EXPECT_EQ(CEscolaInicial::CriaVazia(modelo, &erro), CEscolaInicial::EResultado::Criada)
            << erro.toStdString();
        return modelo;
    }

    // What a command of the main window did in the state: its outcome, its boxes and their icons.
    struct SPrincipal {
        EResultado resultado = EResultado::Desactivado;
        QStringList caixas;
        QList<int> icones;
    };
    std::map<int, SPrincipal> principais;
    std::pair<QStringList, QList<int>> ultimas;
    QString pastaSaidas;
    QString pastaAnterior;
    // The read-only school's folder, whose permissions come back when the test ends.
    QString pastaSoLeitura;
    bool soLeitura = false;
    // The main window pictured after each command that ran.
    bool fotos = false;
    std::shared_ptr<CFileChooser> escolha;
    std::shared_ptr<CFileChooser> escolhaAnterior;
};

// An empty school (as "orvo-demo --empty" makes it): no term, no record. The research runs, the
// stop criterion and the two SiGES-DIGITALIS exports, enabled without a term, refuse with an
// exclamation box.
TEST_F(ComandosEstadosTest, EveryCommandOfAnEmptySchoolIsDisabledRefusesOrRuns) {
    fotos = true;
    Verifica(QStringLiteral("escola_vazia"), EscolaVazia(QStringLiteral("vazia.mdb")));
    for (int id : {33029, 33030, 33031, 33032, MainFrameExportaPlataformas::ID_DIGITALIS_TODAS,
                   MainFrameExportaPlataformas::ID_DIGITALIS_DOCENTES}) {
        const SPrincipal& p = principais[id];
        EXPECT_EQ(p.resultado, EResultado::Recusou) << id;
        EXPECT_EQ(p.caixas, QStringList{QStringLiteral("Nenhuma época aberta.")}) << id;
        EXPECT_EQ(p.icones, QList<int>{MB_ICONWARNING}) << id;
    }
    // A term can be entered: its form is there.
    EXPECT_EQ(principais[32799].resultado, EResultado::Correu);
}

// The empty school's first term, entered as the term form enters it: days and hours, no class.
TEST_F(ComandosEstadosTest, EveryCommandOfATermWithoutClassesIsDisabledRefusesOrRuns) {
    const QString modelo = EscolaVazia(QStringLiteral("sem_turmas.mdb"));
    {
        TabHora tab(modelo, pastaDados);
        OrvoCursorEpoca cursor(&tab);
        TabHora::PartesCopia partes;
        partes.fill(1);
        ASSERT_TRUE(cursor.CopiaEpoca(QStringLiteral("T1"), 2026, 9, 14, 0, partes, 0));
        tab.ExecutaSQL(
            QStringLiteral("UPDATE Definicoes SET EpocaInicio=(SELECT MAX(NumEpoca) FROM Epocas)"));
    }
    Verifica(QStringLiteral("epoca_sem_turmas"), modelo);
}

// The small school of the fixture: a term with a calendar week, lessons to place.
TEST_F(ComandosEstadosTest, EveryCommandOfATermWithWeeksIsDisabledRefusesOrRuns) {
    Verifica(QStringLiteral("epoca_com_semanas"), path);
}

// The fixture's calendar week open as the term.
TEST_F(ComandosEstadosTest, EveryCommandOfAWeekOpenAsTheTermIsDisabledRefusesOrRuns) {
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    Exec("UPDATE Definicoes SET EpocaInicio=?", {2});
    db.reset();
    Verifica(QStringLiteral("semana_aberta"), path);
}

// The demo school with its lessons placed, in a file and folder that cannot be written.
TEST_F(ComandosEstadosTest, EveryCommandOfTheDemoSchoolReadOnlyIsDisabledRefusesOrRuns) {
    const QString modelo = EscolaDemoSoLeitura();
    ASSERT_FALSE(modelo.isEmpty());
    Verifica(QStringLiteral("escola_demo_so_leitura"), modelo);
    // Saving refuses once, in Portuguese; copying terms into a new file only reads the open one.
    EXPECT_EQ(principais[ID_EPOCA_GRAVAR].caixas,
              QStringList{QStringLiteral(
                  "Impossivel gravar.  A base de dados está aberta só para leitura: este utilizador não tem "
                  "permissão para escrever no ficheiro. ")});
    EXPECT_EQ(principais[MainFrameBaseDados::ID_COPIAR_BASE_DADOS].resultado, EResultado::Correu);
    EXPECT_FALSE(QDir(pastaSaidas).entryList({QStringLiteral("*.mdb")}).isEmpty());
}

// Every list a command shows, in a dialog or in a window, with its first row chosen: clicks,
// double clicks and activations beside a row, below the last row and on the header choose
// nothing. A dialog stays open, no window or box comes, and no handler uses an item it was not
// given (the sanitizer build reports any).
TEST_F(ComandosEstadosTest, AClickBesideTheRowsOfAnyListChoosesNothing) {
    QStringList falhas;
    QSet<QString> vistas;
    CMainFrame* frame = IniciaEm(path);
    ASSERT_NE(frame, nullptr);
    std::vector<int> ids = frame->GetRegistry()->Ids();
    ids.erase(std::remove(ids.begin(), ids.end(), static_cast<int>(ID_APP_EXIT)), ids.end());
    // One picture of each kind of dialog, after the clicks.
    QSet<QString> fotos;
    for (int id : ids) {
        frame = IniciaEm(path);
        ASSERT_NE(frame, nullptr);
        // A dialog is poked before it is answered.
        auto pica = [&](QWidget* janela) {
            if (qobject_cast<QMessageBox*>(janela))
                return;
            QPointer<QWidget> guarda(janela);
            const QString nome = QString::fromLatin1(janela->metaObject()->className()) +
                                 QStringLiteral(" \"") + janela->windowTitle() + QLatin1Char('"');
            CRespondeJanelas::EscolhePrimeiro(janela);
            PicaListas(janela, vistas);
            Assenta(janela);
            if (!guarda || !guarda->isVisible())
                falhas << QStringLiteral("%1: um clique fora das linhas fechou %2").arg(id).arg(nome);
            else if (!fotos.contains(nome)) {
                fotos.insert(nome);
                SaveScreen(janela, QStringLiteral("listas_%1_%2").arg(id).arg(fotos.size()));
            }
        };
        QString detalhe;
        if (Corre(frame, id, detalhe, pica) == EResultado::Falhou)
            falhas << QStringLiteral("%1: %2").arg(id).arg(detalhe);
        // The windows and panes it left open; a window a click opens is cancelled and told.
        QPointer<CMainFrame> guarda(frame);
        if (!guarda || !guarda->isVisible())
            continue;
        // An export the command began ends first: its boxes are the command's.
        EXPECT_TRUE(EsperaQue([&] { return !frame->GetTabHora()->IsExportacaoEmCurso(); }));
        // What its worker posted before its end (the end of each timetable, a failure's box).
        Assenta();
        const qsizetype janelas = Janelas(frame).size();
        const qsizetype caixas = recorder->Erros().size();
        COrvoChildFrame* filha = frame->ActiveChildFrame();
        CRespondeJanelas nenhuma(0);
        if (filha)
            CRespondeJanelas::EscolhePrimeiro(filha);
        PicaListas(frame, vistas);
        Assenta();
        if (!guarda) {
            falhas << QStringLiteral("%1: um clique fora das linhas fechou o programa").arg(id);
            continue;
        }
        if (!nenhuma.titulos.isEmpty())
            falhas << QStringLiteral("%1: um clique fora das linhas abriu %2")
                          .arg(id)
                          .arg(nenhuma.titulos.join(", "));
        if (Janelas(frame).size() != janelas || frame->ActiveChildFrame() != filha)
            falhas << QStringLiteral("%1: um clique fora das linhas mudou as janelas").arg(id);
        if (recorder->Erros().size() != caixas)
            falhas << QStringLiteral("%1: um clique fora das linhas mostrou %2")
                          .arg(id)
                          .arg(recorder->Erros().mid(caixas).join(QStringLiteral(" | ")));
        if (filha && !fotos.contains(filha->windowTitle())) {
            fotos.insert(filha->windowTitle());
            SaveScreen(frame, QStringLiteral("listas_%1_janela").arg(id));
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    // Among them the room and subject lists, the calendar's weeks, the choosers of printing and
    // exporting, the tree pickers and the report lists.
    for (const char* classe : {"TDlgSala", "TDlgDisciplina", "CCalendarTurmaView", "CDlgEscMultTurmaView",
                               "CDlgTurmaMultTree", "COrvoListaView"})
        EXPECT_TRUE(vistas.contains(QString::fromLatin1(classe))) << classe;
}

// Each record form of a read-only school, as its menu item opens it: F7 stays in read mode and says
// why, keys typed into its first field change nothing, and Esc then Ctrl+F4, Ctrl+F4 alone, or
// closing the main window each close it without a question. The file stays byte for byte as it
// was, and nothing is made beside it.
TEST_F(ComandosEstadosTest, EveryRecordFormOfAReadOnlySchoolClosesAfterF7WritingNothing) {
    const QString modelo = EscolaDemoSoLeitura();
    ASSERT_FALSE(modelo.isEmpty());
    const auto conteudo = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray bytes = conteudo(modelo);
    const QDir pasta = QFileInfo(modelo).dir();
    const QStringList ficheiros = pasta.entryList(QDir::Files | QDir::Hidden);
    const std::pair<int, const char*> formas[] = {{32799, "Época"},
                                                  {32800, "Tipo de Sala"},
                                                  {32801, "Sala"},
                                                  {32802, "Categoria"},
                                                  {33026, "Grupo de Docentes"},
                                                  {32803, "Docente"},
                                                  {32804, "Disciplina"},
                                                  {33105, "Curso"},
                                                  {32805, "Turma"},
                                                  {32951, "Agrupamento"},
                                                  {32957, "Espaçamento"},
                                                  {33005, "Directores de Turma"},
                                                  {32807, "Disciplinas da turma"},
                                                  {32806, "Docentes da turma"}};
    enum class EFim { Esc, CtrlF4, Programa };
    // The pictures are written once the test is itself again: the other user may not write them.
    std::vector<std::pair<QString, QPixmap>> fotos;
    std::optional<CComoOutroUtilizador> outro(std::in_place);
    for (const auto& [id, nome] : formas) {
        for (const bool escreve : {false, true}) {
            SCOPED_TRACE(std::string(nome) + (escreve ? ", typed" : ""));
            CMainFrame* frame = IniciaEm(modelo);
            ASSERT_NE(frame, nullptr);
            for (const EFim fim : {EFim::Esc, EFim::CtrlF4, EFim::Programa}) {
                QString detalhe;
                ASSERT_EQ(Corre(frame, id, detalhe), EResultado::Correu) << detalhe.toStdString();
                QPointer<COrvoChildFrame> filha = frame->ActiveChildFrame();
                ASSERT_TRUE(filha);
                auto* forma = filha->findChild<COrvoFormView*>();
                ASSERT_NE(forma, nullptr);
                const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                    frame->activateWindow();
                    frame->GetMdiArea()->setActiveSubWindow(filha);
                    QWidget* alvo = QApplication::focusWidget();
                    if (!alvo || !filha->isAncestorOf(alvo))
                        alvo = forma;
                    QTest::keyClick(alvo, k, m);
                    Assenta();
                };
                const qsizetype caixas = recorder->Erros().size();
                const qsizetype perguntas = recorder->questions.size();
                tecla(Qt::Key_F7);
                EXPECT_TRUE(forma->IsReadOnly());
                EXPECT_EQ(recorder->Erros().mid(caixas),
                          QStringList{QStringLiteral("Impossivel alterar.  A base de dados está aberta só "
                                                     "para leitura: este utilizador não "
                                                     "tem permissão para escrever no ficheiro. ")});
                if (escreve) {
                    for (auto* campo : forma->findChildren<QLineEdit*>()) {
                        if (!campo->isVisible() || !campo->isEnabled())
                            continue;
                        const QString antes = campo->text();
                        campo->setFocus();
                        QTest::keyClicks(campo, QStringLiteral("Zz9"));
                        EXPECT_EQ(campo->text(), antes);
                        break;
                    }
                }
                if (fim == EFim::Programa) {
                    fotos.emplace_back(
                        QStringLiteral("forma_so_leitura_%1%2").arg(id).arg(escreve ? "_escrita" : ""),
                        frame->grab());
                    EXPECT_TRUE(frame->close());
                } else {
                    if (fim == EFim::Esc) {
                        tecla(Qt::Key_Escape);
                        EXPECT_TRUE(forma->IsReadOnly());
                    }
                    tecla(Qt::Key_F4, Qt::ControlModifier);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_TRUE(!filha || !Janelas(frame).contains(filha.data()));
                }
                EXPECT_EQ(recorder->questions.size(), perguntas);
                EXPECT_EQ(recorder->Erros().size(), caixas + 1)
                    << recorder->Erros().mid(caixas).join(" | ").toStdString();
                if (HasFailure())
                    break;
            }
            app.reset();
            if (HasFailure())
                break;
        }
    }
    outro.reset();
    for (const auto& [nome, foto] : fotos)
        foto.save(QDir(ScreensDir()).filePath(nome + QStringLiteral(".png")));
    EXPECT_EQ(conteudo(modelo), bytes);
    EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden), ficheiros);
}

// The last guard: an error a handler lets escape is logged at level 3, shown in the error box,
// and the program goes on with its next event.
class CLancaNoEvento : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("índice fora dos limites");
        if (e->type() == QEvent::Type(QEvent::User + 1)) {
            ++seguintes;
            return true;
        }
        return QObject::event(e);
    }
    int seguintes = 0;
};

TEST_F(AppTest, AnErrorThatEscapesAHandlerIsLoggedShownAndTheProgramGoesOn) {
    ASSERT_NE(qobject_cast<COrvoApplication*>(QCoreApplication::instance()), nullptr);
    CTrcLogger::SetLogDir(dir.path().toStdString());
    CLancaNoEvento alvo;
    QCoreApplication::postEvent(&alvo, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&alvo, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::sendPostedEvents(&alvo);
    EXPECT_EQ(alvo.seguintes, 1);
    ASSERT_EQ(recorder->Erros().size(), 1);
    EXPECT_EQ(recorder->Erros()[0].trimmed(), QStringLiteral("Erro inesperado: índice fora dos limites"));
    CTrcLogger::Flush();
    QFile registo(QString::fromStdString(CTrcLogger::GetLogPath()));
    ASSERT_TRUE(registo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registo.readAll())
                    .contains(QStringLiteral("[3] Erro inesperado: índice fora dos limites")));
    CTrcLogger::SetLogDir(QDir::currentPath().toStdString());
}

} // namespace
