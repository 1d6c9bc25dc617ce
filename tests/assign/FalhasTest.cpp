// Writes that fail: a command, the edit buffer and a form's record leave database and model as
// they were, with one error shown after the rollback.
#include "AtribFixture.h"

#include "assign/OrvoCommandEx.h"

#include <sqlite3.h>

#include <functional>

namespace {

class FalhasTest : public AtribTest {
public:
    using AtribTest::tab;

    // Aborts every deletion of Aulas rows.
    void RecusaApagarAulas() {
        Exec("CREATE TRIGGER recusa BEFORE DELETE ON Aulas BEGIN SELECT RAISE(ABORT, 'Aulas protegidas'); "
             "END");
    }
    // The store's connection reopened read only.
    void SoLeitura() {
        CADODatabase* db = tab->GetDatabase();
        db->Close();
        db->SetReadOnly(true);
        db->Open(school.path);
    }
};

TEST_F(FalhasTest, ACommandWhoseWriteFailsIsRolledBackUndoneAndNotListed) {
    CAtribDoc* d = Carrega();
    ASSERT_TRUE(d->InserirTurma(QStringLiteral("10B")));
    const COrvoCommandEx* anterior = d->GetComando(0);
    RecusaApagarAulas();
    const QStringList antes = Dump();
    const QString modelo = Impressao();

    // The class's preferences and its first assignment's teacher are written before its lessons.
    EXPECT_FALSE(d->ApagarTurma(QStringLiteral("10A")));
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Aulas protegidas  ")});
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
    EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
    ASSERT_EQ(d->GetNumComandos(), 1);
    EXPECT_EQ(d->GetComando(0), anterior);
    ASSERT_NE(d->FindTurmaHorario(QStringLiteral("10A")), nullptr);
    EXPECT_EQ(d->FindTurmaHorario(QStringLiteral("10A"))->GetDirector(), d->FindProfessorHorario(3));
}

// What refuses every write before it starts: a database open read only, an optimisation run going
// on (it reads the assignments). Each write says why; nothing changes, in memory or in the database.
TEST_F(FalhasTest, EveryWriteIsRefusedBeforeItStartsWithNothingChanged) {
    struct Caso {
        const char* nome;
        std::function<void(FalhasTest&)> recusa;
        const char* motivo;
    };
    const Caso casos[] = {
        {"só leitura", [](FalhasTest& t) { t.SoLeitura(); }, "A base de dados está aberta só para leitura."},
        {"otimização", [](FalhasTest& t) { t.tab->SetOptimizacaoEmCurso(&t, true); }, "Otimização em curso."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        tab.reset();
        CAtribDoc* d = Carrega();
        const QString modelo = Impressao();
        caso.recusa(*this);
        const QStringList antes = Dump();
        EXPECT_FALSE(d->ApagarTurma(QStringLiteral("10A")));
        EXPECT_FALSE(d->InserirDocente(3));
        d->SetIndiceGrupo(0);
        EXPECT_FALSE(d->DeleteGrupoDisc());
        EXPECT_EQ(recorder->errors, QStringList(3, QStringLiteral("Impossivel alterar.  ") +
                                                       QString::fromUtf8(caso.motivo) + QLatin1Char(' ')));
        EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
        EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
        EXPECT_EQ(d->GetNumComandos(), 0);
        doc.reset();
    }
}

// "A&nular" while another program holds the database: the undo's rows are one write, which waits
// for the lock once and says why once; the undo stays listed.
TEST_F(FalhasTest, AnUndoUnderAnotherProgramsLockWaitsOnceAndSaysWhyOnce) {
    CAtribDoc* d = Carrega();
    ASSERT_TRUE(d->ApagarTurma(QStringLiteral("10A")));
    ASSERT_EQ(d->GetNumComandos(), 1);
    recorder->errors.clear();
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(school.path.toUtf8().constData(), &outra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    CADODatabase* db = tab->GetDatabase();
    db->SetConnectionTimeout(1);
    const int esperas = db->GetNumEsperas();
    d->Anular();
    EXPECT_EQ(db->GetNumEsperas() - esperas, 1);
    ASSERT_EQ(recorder->errors.size(), 1) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(recorder->errors[0].trimmed(), CADODatabase::TextoErro(SQLITE_BUSY, QString()));
    EXPECT_EQ(d->GetNumComandos(), 1);
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
}

// The record stays in the buffer, modified and refused, still to be written: the mode stays too,
// and once the write can be made it is.
TEST_F(FalhasTest, AFailedWriteOfTheEditBufferLeavesTheRecordAsItWasAndTheEditToBeWritten) {
    CAtribDoc* d = Carrega();
    d->SetTipoSeleccionado(2);
    d->SetSeparador(0);
    d->SetDiscAtribActual(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    DiscAtrib* mat = d->GetDiscAtribActual();
    d->SetValores(25, 2, 1, false, QString());
    d->MarcaAlteracao();
    RecusaApagarAulas();
    const QString modelo = Impressao();
    const auto numAulas = [&] {
        return Scalar(QStringLiteral("SELECT NumAulas FROM AtribuicaoDisciplinas WHERE Turma='10A' AND "
                                     "Disciplina='MAT'"))
            .toInt();
    };
    EXPECT_FALSE(d->ConfirmaEdicao());
    EXPECT_TRUE(d->IsModified());
    EXPECT_TRUE(d->IsEdicaoRecusada());
    EXPECT_EQ(d->GetBuffer().numAulas, 1);
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Aulas protegidas  ")});
    EXPECT_EQ(mat->GetNumAulas(), 2);
    EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
    EXPECT_EQ(numAulas(), 2);
    d->AlternaModo();
    EXPECT_FALSE(d->IsLeitura()) << "edit mode stays with the record";
    EXPECT_EQ(recorder->errors.size(), 2);

    Exec("DROP TRIGGER recusa");
    d->AlternaModo();
    EXPECT_TRUE(d->IsLeitura());
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(mat->GetNumAulas(), 1);
    EXPECT_EQ(numAulas(), 1);
    EXPECT_EQ(recorder->errors.size(), 2);
}

TEST_F(AtribTest, LeavingTheRecordWritesTheBufferAndDropsWhatNoLongerFits) {
    CAtribDoc* d = Carrega();
    d->SetTipoSeleccionado(2);
    d->SetSeparador(0);
    // Fewer lessons: the placed lessons go, in memory and in the database.
    d->SetDiscAtribActual(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    DiscAtrib* mat = d->GetDiscAtribActual();
    d->SetValores(20, 2, 1, false, QString());
    d->SetModifiedFlag();
    d->ConfirmaEdicao();
    EXPECT_EQ(mat->GetNumAulas(), 1);
    EXPECT_EQ(mat->GetDuracoes(), std::vector<unsigned>{4});
    EXPECT_EQ(mat->GetColocadas(), 0);
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("Turma='10A' AND Disciplina='MAT'")), 0);
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), QStringLiteral("Turma='10A' AND Disciplina='MAT'")), 1);

    // More hours alone keep the lessons but take the assignment out of its group.
    d->SetDiscAtribActual(QStringLiteral("POR (T)"), QStringLiteral("10A"));
    DiscAtrib* por = d->GetDiscAtribActual();
    d->SetValores(25, 5, 2, false, QString());
    d->SetModifiedFlag();
    d->AlternaModo();
    EXPECT_EQ(por->GetHorasMax(), 5);
    EXPECT_EQ(por->GetColocadas(), 2);
    EXPECT_EQ(por->GetGrupo(), nullptr);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Disciplina='POR'")), 0);
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList());
}

} // namespace
