// A save either happens or leaves everything as it was: whichever command saves (Ctrl+S, "Sim" on
// closing, "Época > Gravar", "Gravar como...") and whatever stops the write (a file that cannot
// be written, another program holding the database, a write refused half-way), the window keeps
// its edit, its mark and its undo step, closing and leaving ask again, the database is as it was
// and one box says why, in the user's words.
#include "TimetableFixture.h"

#include "support/OutroUtilizador.h"
#include "timetable/OvWndHorTurma.h"

#include <QFile>
#include <QMdiArea>
#include <QWidget>

#include <optional>

#include <sqlite3.h>

namespace {

enum class EGravacao { CtrlS, FecharSim, EpocaGravar, GravarComo };
enum class EFalha { SoLeitura, Bloqueada, Recusada };

const char* Nome(EGravacao g) {
    switch (g) {
    case EGravacao::CtrlS:
        return "CtrlS";
    case EGravacao::FecharSim:
        return "FecharSim";
    case EGravacao::EpocaGravar:
        return "EpocaGravar";
    case EGravacao::GravarComo:
        return "GravarComo";
    }
    return "";
}

const char* Nome(EFalha f) {
    switch (f) {
    case EFalha::SoLeitura:
        return "SoLeitura";
    case EFalha::Bloqueada:
        return "Bloqueada";
    case EFalha::Recusada:
        return "Recusada";
    }
    return "";
}

// What the one box says for each failure.
QString Motivo(EFalha f) {
    switch (f) {
    case EFalha::SoLeitura:
        return QStringLiteral("A base de dados está aberta só para leitura: este utilizador não tem permissão "
                              "para escrever no ficheiro.");
    case EFalha::Bloqueada:
        return QStringLiteral("está a ser usado por outro programa. Tente novamente");
    case EFalha::Recusada:
        return QStringLiteral("disco cheio");
    }
    return {};
}

// The tests' school with its lessons stored: 7A's MAT for two hours at day 1 from hour 1 and
// for one hour at day 3 hour 1, POR at day 2 hour 1. Each case moves the MAT of day 3 to hour 4
// by hand and saves.
class GravacaoFalhadaTest : public TimetableTest,
                            public ::testing::WithParamInterface<std::tuple<EGravacao, EFalha>> {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        GuardaAulas7A();
    }
    void TearDown() override {
        if (m_pOutra) {
            sqlite3_exec(m_pOutra, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_pOutra);
        }
        TimetableTest::TearDown();
        m_Outro.reset();
    }

    // Before the program starts: a file only root may write (the program then runs as another
    // user), or a full disk at the moved lesson's row and at every teacher's notes row.
    void PreparaAntesDeArrancar(EFalha falha) {
        if (falha == EFalha::Recusada) {
            Exec("CREATE TRIGGER cheio BEFORE INSERT ON Aulas WHEN NEW.Hora = 4 "
                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
            Exec("CREATE TRIGGER cheio_notas BEFORE INSERT ON ObservacoesDocente "
                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
        }
        db.reset();
        if (falha != EFalha::SoLeitura)
            return;
        // The program's folders stay the other user's to write; only the database file is not.
        SoLeituraParaOutros(path, {dir.path(), dir.filePath(QStringLiteral("settings")), pastaDados});
        m_Outro.emplace();
    }

    // Just before the save: another program holds the database, and this one waits two seconds.
    void PreparaAntesDeGravar(EFalha falha) {
        if (falha != EFalha::Bloqueada)
            return;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &m_pOutra), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_pOutra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        Tab()->GetDatabase()->SetConnectionTimeout(Espera);
    }

    void Grava(EGravacao gravacao, COvWndHor* view) {
        switch (gravacao) {
        case EGravacao::CtrlS:
            QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
            break;
        case EGravacao::FecharSim:
            guiao->resposta = IDYES;
            EXPECT_FALSE(view->GetHoraFrame()->close());
            break;
        case EGravacao::EpocaGravar:
            frame->OnCommand(ID_EPOCA_GRAVAR);
            break;
        case EGravacao::GravarComo:
            GravaComo(frame, QStringLiteral("T3"), QStringLiteral("07/09/2026"));
            // A window manager gives the main window back its focus when the dialog closes; the
            // offscreen platform leaves none active, and the shortcuts would reach nothing.
            frame->activateWindow();
            break;
        }
        QCoreApplication::processEvents();
    }

    bool Aberta(COvWndHor* view) const {
        return frame->GetMdiArea()->subWindowList().contains(view->GetHoraFrame());
    }

    // The lock wait of these tests, in seconds.
    static constexpr long Espera = 2;
    std::optional<CComoOutroUtilizador> m_Outro;
    sqlite3* m_pOutra = nullptr;
};

TEST_P(GravacaoFalhadaTest, KeepsTheEditItsMarkAndItsUndoAndSaysWhyOnce) {
    const auto [gravacao, falha] = GetParam();
    PreparaAntesDeArrancar(falha);
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    Seleciona(view, 2, 0, 0);
    ArrastaBloco(view, 2, 0, 3);
    ASSERT_EQ(Count(T("7A"), 3, 4), 1);
    ASSERT_TRUE(doc->IsModified());
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);

    PreparaAntesDeGravar(falha);
    const QByteArray antes = Ficheiros();
    guiao->erros.clear();
    guiao->perguntas.clear();
    const int esperas = Tab()->GetDatabase()->GetNumEsperas();
    Grava(gravacao, view);

    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guiao->erros[0].contains(Motivo(falha))) << guiao->erros[0].toStdString();
    EXPECT_EQ(guiao->perguntas.size(), gravacao == EGravacao::FecharSim ? 1 : 0);
    // One wait for the lock, not one per timetable.
    if (falha == EFalha::Bloqueada) {
        EXPECT_EQ(Tab()->GetDatabase()->GetNumEsperas() - esperas, 1);
    }
    if (m_pOutra) {
        sqlite3_exec(m_pOutra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_pOutra);
        m_pOutra = nullptr;
    }
    EXPECT_TRUE(Ficheiros() == antes) << "the database changed";
    ASSERT_TRUE(Aberta(view));
    EXPECT_EQ(Tab()->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(Count(T("7A"), 3, 4), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Activo(frame, 32794));
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    if (gravacao == EGravacao::CtrlS && !m_Outro)
        SaveScreen(frame, QStringLiteral("gravacao_falhada_%1").arg(QLatin1String(Nome(falha))));

    // Closing the window and leaving the program ask again (Cancel keeps both).
    guiao->perguntas.clear();
    guiao->resposta = IDCANCEL;
    EXPECT_FALSE(view->GetHoraFrame()->close());
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(guiao->perguntas.size(), 2);
    ASSERT_TRUE(Aberta(view));

    // Ctrl+Z takes the move back: the window is as stored again.
    CtrlZ(view);
    EXPECT_EQ(Count(T("7A"), 3, 1), 1);
    EXPECT_EQ(Count(T("7A"), 3, 4), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(guiao->erros.size(), 1);
}

// The class window checks the rooms against the database before it writes: a check that cannot
// read says why once and writes nothing, instead of reporting rooms taken out and saving.
class VerificacaoSalasTest : public GravacaoFalhadaTest {};

TEST_F(VerificacaoSalasTest, ARoomCheckThatCannotReadStopsTheSave) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    Seleciona(view, 2, 0, 0);
    ArrastaBloco(view, 2, 0, 3);
    const QByteArray antes = Ficheiros();
    guiao->erros.clear();
    sqlite3* ligacao = Tab()->GetDatabase()->GetHandle();
    sqlite3_set_authorizer(
        ligacao,
        [](void*, int accao, const char* tabela, const char*, const char*, const char*) {
            return accao == SQLITE_READ && qstrcmp(tabela, "ProibicaoSalas") == 0 ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    sqlite3_set_authorizer(ligacao, nullptr, nullptr);
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(guiao->erros[0].trimmed(), CADODatabase::TextoErro(SQLITE_AUTH, QString()));
    EXPECT_TRUE(Ficheiros() == antes) << "the database changed";
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
}

// A widget that asks to be painted again until it is painted while the program waits for the
// database.
class SondaPintura : public QWidget {
public:
    explicit SondaPintura(CADODatabase* db) : m_pDb(db) { resize(40, 40); }
    int naEspera = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        try {
            CADODatabase::VerificaLivre(m_pDb->GetHandle());
            if (naEspera == 0)
                update();
        } catch (const CADOException&) {
            ++naEspera;
        }
    }

private:
    CADODatabase* m_pDb;
};

// A file with the rollback journal (as a shared file keeps), which another program holds: its
// readers wait too. Whichever command saves, the save waits for the lock once in all (not once
// per statement), then says why in one box; meanwhile the windows repaint.
class EsperaUnicaTest : public GravacaoFalhadaTest {};

TEST_P(EsperaUnicaTest, ASaveUnderAnotherProgramsLockWaitsOnceAndRepaintsMeanwhile) {
    const EGravacao gravacao = std::get<0>(GetParam());
    Exec("PRAGMA journal_mode=DELETE");
    ASSERT_NE(Arranca(), nullptr);
    CADODatabase* bd = Tab()->GetDatabase();
    ASSERT_EQ(bd->GetFileJournalMode(), QStringLiteral("delete"));
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    Seleciona(view, 2, 0, 0);
    ArrastaBloco(view, 2, 0, 3);
    ASSERT_TRUE(view->GetHorarioDoc()->IsModified());

    PreparaAntesDeGravar(EFalha::Bloqueada);
    bd->SetConnectionTimeout(1);
    SondaPintura sonda(bd);
    sonda.show();
    guiao->erros.clear();
    const int esperas = bd->GetNumEsperas();
    Grava(gravacao, view);

    EXPECT_EQ(bd->GetNumEsperas() - esperas, 1);
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guiao->erros[0].contains(Motivo(EFalha::Bloqueada))) << guiao->erros[0].toStdString();
    EXPECT_GE(sonda.naEspera, 1);
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Gravacoes, EsperaUnicaTest,
                         ::testing::Combine(::testing::Values(EGravacao::CtrlS, EGravacao::FecharSim,
                                                              EGravacao::EpocaGravar, EGravacao::GravarComo),
                                            ::testing::Values(EFalha::Bloqueada)),
                         [](const auto& info) { return std::string(Nome(std::get<0>(info.param))); });

INSTANTIATE_TEST_SUITE_P(GravacoesEFalhas, GravacaoFalhadaTest,
                         ::testing::Combine(::testing::Values(EGravacao::CtrlS, EGravacao::FecharSim,
                                                              EGravacao::EpocaGravar, EGravacao::GravarComo),
                                            ::testing::Values(EFalha::SoLeitura, EFalha::Bloqueada,
                                                              EFalha::Recusada)),
                         [](const auto& info) {
                             return std::string(Nome(std::get<0>(info.param))) + "_" +
                                    Nome(std::get<1>(info.param));
                         });

} // namespace
