#include "StoreFixture.h"

#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

namespace {

class SaveTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Aula("7A", "MAT", 2, 3, "S1");
        Aula("7A", "MAT", 2, 4, "S1");
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 1, 1, 0});
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 4, 4, 1});
    }

    // Every row of a table, in a fixed order, as text.
    QStringList Linhas(const QString& tabela) {
        CADORecordset rs(school.db.get());
        rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4, 5").arg(tabela));
        QStringList linhas;
        for (; !rs.IsEof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.GetFieldCount(); ++i) {
                QVariant v;
                rs.GetFieldValueByIndex(i, v);
                campos << v.toString();
            }
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Marks, preference levels and lessons of a class grid, cell by cell.
    static QStringList Grelha(const TurmaHorario* turma) {
        QStringList celulas;
        for (int d = 1; d <= turma->GetNumDias(); ++d) {
            for (int h = 1; h <= turma->GetNumHoras(); ++h) {
                const AulaList* aulas = turma->GetAulas(d, h);
                QStringList nomes;
                if (aulas) {
                    for (const ::Aula* a : *aulas)
                        nomes << a->GetDiscAtrib()->GetSiglaDisciplina();
                }
                nomes.sort();
                celulas << QStringLiteral("%1.%2:%3:%4:%5")
                               .arg(d)
                               .arg(h)
                               .arg(turma->IsProibida(d, h))
                               .arg(turma->GetEscolha(d, h))
                               .arg(nomes.join(QLatin1Char(',')));
            }
        }
        return celulas;
    }

    // Prohibitions, choice levels and reservations (with their texts) of a room, cell by cell.
    static QStringList Marcas(const SalaHorario* sala) {
        QStringList celulas;
        for (int d = 1; d <= sala->GetNumDias(); ++d) {
            for (int h = 1; h <= sala->GetNumHoras(); ++h) {
                const Hora* celula = sala->GetGrelha()->GetDia(d).GetHora(h);
                const bool reservada = celula && celula->IsReservada();
                celulas << QStringLiteral("%1.%2:%3:%4:%5:%6")
                               .arg(d)
                               .arg(h)
                               .arg(sala->IsProibida(d, h))
                               .arg(sala->GetEscolha(d, h))
                               .arg(reservada ? QStringLiteral("R[") + sala->GetTextoReserva(d, h) + "]"
                                              : QString())
                               .arg(celula ? celula->GetCount() : 0);
            }
        }
        return celulas;
    }

    // The edits of the round trip on the loaded class: a prohibited cell with a preference, a
    // preference alone, a cleared prohibition and a new lesson.
    static void Edita(TurmaHorario* turma) {
        turma->SetProibicao(3, 3);
        turma->SetEscolha(3, 3, 2);
        turma->SetEscolha(5, 5, 2);
        turma->ClearProibicao(1, 1);
        DiscAtrib* por = turma->FindDiscNum("POR", LessonType(1), 0);
        por->InsertAula(turma, 4, 2, nullptr, false);
        turma->InsertAula(por, 4, 2, nullptr, false);
    }
};

TEST_F(SaveTest, ChangedCellsRoundTripAndUnchangedCellsAreLeftAlone) {
    auto tab = Abre();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    EXPECT_FALSE(turma->GetGrelha()->IsAlterado());
    Edita(turma);
    // An unchanged cell is not rewritten: this row stays as the database has it.
    Exec("UPDATE Aulas SET Sala='S2' WHERE Dia=2 AND Hora=3");
    ASSERT_TRUE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_FALSE(turma->GetGrelha()->IsAlterado());

    EXPECT_EQ(Scalar("SELECT TipoHora FROM ProibicaoTurmas WHERE Dia=3 AND Hora=3").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT TipoHora FROM ProibicaoTurmas WHERE Dia=5 AND Hora=5").toInt(), 2);
    EXPECT_EQ(Count("ProibicaoTurmas", "Dia=1 AND Hora=1"), 0);
    EXPECT_EQ(Scalar("SELECT TipoHora FROM ProibicaoTurmas WHERE Dia=4 AND Hora=4").toInt(), 1);
    EXPECT_EQ(Count("Aulas", "Disciplina='POR' AND Dia=4 AND Hora=2 AND Sala=''"), 1);
    EXPECT_EQ(Scalar("SELECT Sala FROM Aulas WHERE Dia=2 AND Hora=3").toString(), "S2");

    // Reloaded, the class has the grid it was saved with (a prohibited cell keeps no level).
    Exec("UPDATE Aulas SET Sala='S1' WHERE Dia=2 AND Hora=3");
    turma->ClearEscolha(3, 3);
    const QStringList antes = Grelha(turma);
    auto outra = Abre();
    EXPECT_EQ(Grelha(outra->GetTurmaHorario("7A")), antes);
}

// Every room mark comes back as it was saved, in an empty cell and in one holding a lesson:
// a prohibition stays a prohibition, a choice its level, a reservation itself with its text.
TEST_F(SaveTest, RoomMarksComeBackAsTheyWereSaved) {
    auto tab = Abre();
    SalaHorario* s1 = tab->GetSalaHorario("S1"); // MAT at day 2, hours 3 and 4
    s1->SetProibicao(2, 3);
    s1->SetEscolha(2, 4, 2);
    s1->SetProibicao(1, 1);
    s1->SetEscolha(1, 2, 3);
    s1->InsertReserva(1, 3, "Reunião");
    s1->InsertReserva(1, 4, "");
    s1->SetEscolha(5, 6, 1);
    s1->SetEscolha(5, 5, 1);
    s1->ClearEscolha(5, 5);
    ASSERT_TRUE(tab->GravaHorarioSala(s1, tab->GetEpoca()));
    const QStringList antes = Marcas(s1);
    auto outra = Abre();
    EXPECT_EQ(Marcas(outra->GetSalaHorario("S1")), antes);
    EXPECT_EQ(Count("ProibicaoSalas", "Sala='S1'"), 7);
}

TEST_F(SaveTest, AFailureHalfWayLeavesTheDatabaseAndTheMarksAsTheyWere) {
    auto tab = Abre();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    Edita(turma);
    // The insert of the last changed cell fails after the earlier cells were deleted and written.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON ProibicaoTurmas WHEN NEW.Dia = 5 "
         "BEGIN SELECT RAISE(ABORT, 'falha injectada'); END");
    const QStringList aulas = Linhas("Aulas");
    const QStringList proibicoes = Linhas("ProibicaoTurmas");
    EXPECT_FALSE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_EQ(Mensagens("falha injectada"), 1);
    EXPECT_EQ(Linhas("Aulas"), aulas);
    EXPECT_EQ(Linhas("ProibicaoTurmas"), proibicoes);
    EXPECT_TRUE(turma->GetGrelha()->IsAlterado());

    // The marks kept, a later save writes every changed cell.
    Exec("DROP TRIGGER falha");
    ASSERT_TRUE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_EQ(Count("ProibicaoTurmas", "Dia=5 AND Hora=5"), 1);
    EXPECT_EQ(Count("Aulas", "Disciplina='POR'"), 1);
    EXPECT_EQ(Count("ProibicaoTurmas", "Dia=1 AND Hora=1"), 0);
}

TEST_F(SaveTest, SavesAreRefusedWhileAnOptimisationRunChangesTheGrids) {
    auto tab = Abre();
    TurmaHorario* turma = tab->GetTurmaHorario("7A");
    Edita(turma);
    const QStringList proibicoes = Linhas("ProibicaoTurmas");
    tab->SetOptimizacaoEmCurso(this, true);
    EXPECT_FALSE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
    EXPECT_EQ(Mensagens("Otimização em curso."), 1);
    EXPECT_EQ(Linhas("ProibicaoTurmas"), proibicoes);
    EXPECT_TRUE(turma->GetGrelha()->IsAlterado());
    tab->SetOptimizacaoEmCurso(this, false);
    EXPECT_TRUE(tab->GravaHorarioTurma(turma, tab->GetEpoca()));
}

TEST_F(SaveTest, RoomTeacherAndAssignmentRows) {
    auto tab = Abre();
    SalaHorario* sala = tab->GetSalaHorario("S2");
    sala->InsertReserva(1, 6, "Reunião");
    sala->SetProibicao(2, 6);
    sala->SetEscolha(2, 3, 1);
    SalaHorario* s1 = tab->GetSalaHorario("S1");
    s1->SetEscolha(2, 3, 1);
    ASSERT_TRUE(tab->GravaHorarioSala(sala, tab->GetEpoca()));
    ASSERT_TRUE(tab->GravaHorarioSala(s1, tab->GetEpoca()));
    const struct {
        const char* sala;
        int dia, hora, tipo;
        const char* texto;
    } salas[] = {{"S2", 1, 6, 1, "Reunião"}, {"S2", 2, 6, 0, ""}, {"S2", 2, 3, -1, ""}, {"S1", 2, 3, -1, ""}};
    for (const auto& c : salas) {
        const QVariantList chave{c.sala, c.dia, c.hora};
        EXPECT_EQ(
            Scalar("SELECT TipoHora FROM ProibicaoSalas WHERE Sala=? AND Dia=? AND Hora=?", chave).toInt(),
            c.tipo)
            << c.sala << c.dia << c.hora;
        EXPECT_EQ(Scalar("SELECT OcupacaoTexto FROM ProibicaoSalas WHERE Sala=? AND Dia=? AND Hora=?", chave)
                      .toString(),
                  QString::fromUtf8(c.texto));
    }

    ProfessorHorario* prof = tab->GetProfessorHorario(1);
    prof->InsertApoio(5, 6, 1);
    prof->SetProibicao(5, 5);
    ASSERT_TRUE(tab->GravaHorarioProfessor(prof, tab->GetEpoca()));
    EXPECT_EQ(Count("AulasApoio", "NumDoc=1 AND Dia=5 AND Hora=6 AND HoraExtra=1"), 1);
    EXPECT_EQ(Count("ProibicaoDocentes", "NumDoc=1 AND Dia=5 AND Hora=5 AND TipoHora=0"), 1);
    EXPECT_EQ(Count("ObservacoesDocente", "NumDoc=1"), 1);

    // The notes row of an assignment is written even when nothing changed.
    DiscAtrib* mat = tab->GetTurmaHorario("7A")->FindDiscNum("MAT", LessonType(1), 0);
    mat->SetEscolha(1, 2, 3);
    ASSERT_TRUE(tab->GravaHorarioDisciplina(mat, tab->GetEpoca()));
    EXPECT_EQ(Count("ProibicaoDisciplinas", "Disciplina='MAT' AND Dia=1 AND Hora=2 AND TipoHora=3"), 1);
    EXPECT_EQ(Count("LegendaDisciplinas", "Turma='7A' AND Disciplina='MAT' AND TipoAula='Teo'"), 1);
}

TEST_F(SaveTest, ASiglaWithAnApostropheSavesAndDeletesOnlyItself) {
    Linha("Turmas", "Sigla Titulo", {"7'A", "Aspas"});
    Atribuicao("7'A", "MAT", {1});
    Aula("7'A", "MAT", 2, 3, "S2");
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7'A", 1, 1, 0});
    auto tab = Abre();
    TurmaHorario* aspas = tab->GetTurmaHorario("7'A");
    aspas->ClearProibicao(1, 1);
    aspas->SetEscolha(3, 1, 1);
    ASSERT_TRUE(tab->GravaHorarioTurma(aspas, tab->GetEpoca()));
    EXPECT_EQ(Count("ProibicaoTurmas", "Turma=? AND Dia=1 AND Hora=1", {"7'A"}), 0);
    EXPECT_EQ(Count("ProibicaoTurmas", "Turma='7A' AND Dia=1 AND Hora=1"), 1);
    EXPECT_EQ(Count("ProibicaoTurmas", "Turma=? AND Dia=3 AND Hora=1", {"7'A"}), 1);
    EXPECT_EQ(Count("Aulas", "Dia=2 AND Hora=3"), 2);
}

TEST_F(SaveTest, TheWholeSolutionIsWrittenIntoATerm) {
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    tab->GravaSolucaoEpoca(1);
    EXPECT_FALSE(tab->GetSolucao()->IsBuilt());
    EXPECT_EQ(Count("Aulas", "Disciplina='POR'"), 1);
    EXPECT_EQ(Count("ProibicaoTurmas", "Dia=5 AND Hora=5"), 1);
}

// The whole solution is one write: a saver that fails takes back what the others wrote, and
// every changed mark stays so that a later save writes it all.
TEST_F(SaveTest, AWholeSolutionIsWrittenAllOrNothing) {
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    tab->GetProfessorHorario(1)->SetProibicao(5, 6);
    Exec("CREATE TRIGGER falha BEFORE INSERT ON ProibicaoDocentes "
         "BEGIN SELECT RAISE(ABORT, 'falha injectada'); END");
    const QStringList aulas = Linhas("Aulas");
    const QStringList proibicoes = Linhas("ProibicaoTurmas");
    EXPECT_FALSE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Mensagens("falha injectada"), 1);
    EXPECT_EQ(Linhas("Aulas"), aulas);
    EXPECT_EQ(Linhas("ProibicaoTurmas"), proibicoes);
    EXPECT_TRUE(tab->GetTurmaHorario("7A")->GetGrelha()->IsAlterado());

    Exec("DROP TRIGGER falha");
    EXPECT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Count("Aulas", "Disciplina='POR' AND Dia=4 AND Hora=2"), 1);
    EXPECT_EQ(Count("ProibicaoTurmas", "Dia=5 AND Hora=5"), 1);
    EXPECT_EQ(Count("ProibicaoDocentes", "NumDoc=1 AND Dia=5 AND Hora=6"), 1);
}

// One failure, one box: a whole solution whose write meets a refusal at every teacher (a full disk
// at the notes rows) or a file that another program holds stops at the first failure, says why
// once in the user's words and leaves the database and every mark as they were; written into
// the open term or saved as a new one.
TEST_F(SaveTest, AFailedWholeSaveStopsAtTheFirstFailureAndSaysWhyOnce) {
    struct SCaso {
        const char* nome;
        bool bloqueada;
        bool novaEpoca;
    };
    for (const SCaso& caso :
         {SCaso{"notas recusadas", false, false}, SCaso{"notas recusadas, nova", false, true},
          SCaso{"bloqueada", true, false}, SCaso{"bloqueada, nova", true, true}}) {
        SCOPED_TRACE(caso.nome);
        recorder->errors.clear();
        if (!caso.bloqueada)
            Exec("CREATE TRIGGER cheio BEFORE INSERT ON ObservacoesDocente "
                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
        auto tab = Abre();
        TurmaHorario* turma = tab->GetTurmaHorario("7A");
        Edita(turma);
        const QStringList aulas = Linhas("Aulas");
        const QStringList proibicoes = Linhas("ProibicaoTurmas");
        const QStringList notas = Linhas("ObservacoesDocente");
        const long long epocas = Count("Epocas");
        if (caso.bloqueada) {
            Exec("BEGIN EXCLUSIVE");
            tab->GetDatabase()->SetConnectionTimeout(1);
        }
        const bool gravou = caso.novaEpoca
                                ? tab->GravaSolucaoNovaEpoca(1, QStringLiteral("R_1"), 45000.0) >= 0
                                : tab->GravaSolucaoEpoca(1);
        if (caso.bloqueada)
            Exec("ROLLBACK");
        else
            Exec("DROP TRIGGER cheio");
        EXPECT_FALSE(gravou);
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_EQ(Caixas().front(),
                  caso.bloqueada ? QStringLiteral("O ficheiro da base de dados está a ser usado por outro "
                                                  "programa. Tente novamente dentro de momentos.")
                                 : QStringLiteral("disco cheio"));
        EXPECT_EQ(Linhas("Aulas"), aulas);
        EXPECT_EQ(Linhas("ProibicaoTurmas"), proibicoes);
        EXPECT_EQ(Linhas("ObservacoesDocente"), notas);
        EXPECT_EQ(Count("Epocas"), epocas);
        EXPECT_EQ(tab->GetEpocas().size(), 1u);
        EXPECT_TRUE(turma->GetGrelha()->IsAlterado());
    }
}

// Switching term with a write that fails or is refused keeps the open term and its edits.
TEST_F(SaveTest, ASwitchWhoseWriteFailsKeepsTheOpenTermAndItsEdits) {
    Epoca(2, "T2", QDate(2025, 1, 6), 0, 5, 6);
    Atribuicao("7A", "MAT", {2, 2, 1}, 2);
    Atribuicao("7A", "POR", {1, 1}, 2);
    for (int caso = 0; caso < 2; ++caso) {
        auto tab = Abre();
        TurmaHorario* turma = tab->GetTurmaHorario("7A");
        Edita(turma);
        const QStringList grelha = Grelha(turma);
        if (caso == 0)
            Exec("CREATE TRIGGER falha BEFORE INSERT ON Aulas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
        else
            tab->SetOptimizacaoEmCurso(this, true);
        EXPECT_FALSE(tab->MudaEpoca(2, true)) << caso;
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1) << caso;
        ASSERT_EQ(tab->GetTurmaHorario("7A"), turma) << caso;
        EXPECT_EQ(Grelha(turma), grelha) << caso;
        EXPECT_TRUE(turma->GetGrelha()->IsAlterado()) << caso;
        EXPECT_EQ(Count("Aulas", "NumEpoca=2"), 0) << caso;
        EXPECT_EQ(Mensagens(caso == 0 ? "disco cheio" : "Otimização em curso."), 1) << caso;
        if (caso == 0)
            Exec("DROP TRIGGER falha");
        recorder->errors.clear();
    }
    // Without a fault the same switch writes the edits into term 2 and opens it.
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    EXPECT_TRUE(tab->MudaEpoca(2, true));
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 2);
    EXPECT_EQ(Count("Aulas", "NumEpoca=2 AND Disciplina='POR' AND Dia=4 AND Hora=2"), 1);
}

TEST_F(SaveTest, TheSolutionSavedAsANewTermHoldsTheSourceAndTheEdits) {
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    const int nova = tab->GravaSolucaoNovaEpoca(1, QStringLiteral("R_1"), 45000.0);
    ASSERT_EQ(nova, 2);
    EXPECT_EQ(tab->GetEpoca(2)->GetSigla(), QStringLiteral("R_1"));
    // The source's lessons were copied, the edited cells written over them; the source is intact.
    EXPECT_EQ(Count("Aulas", "NumEpoca=2 AND Disciplina='MAT'"), 2);
    EXPECT_EQ(Count("Aulas", "NumEpoca=2 AND Disciplina='POR' AND Dia=4 AND Hora=2"), 1);
    EXPECT_EQ(Count("Aulas", "NumEpoca=1 AND Disciplina='POR'"), 0);
    EXPECT_EQ(Count("ProibicaoTurmas", "NumEpoca=2 AND Dia=5 AND Hora=5"), 1);
    // The same name and date again is refused before anything is written.
    EXPECT_EQ(tab->GravaSolucaoNovaEpoca(1, QStringLiteral("R_1"), 45000.0), -1);
    EXPECT_EQ(Count("Epocas", "Sigla='R_1'"), 1);
}

TEST_F(SaveTest, ASaverThatFailsLeavesNoNewTermBehind) {
    // The copy of term 1 goes through; the write of the edited cell into the new term fails.
    Exec("CREATE TRIGGER Recusa BEFORE INSERT ON Aulas WHEN NEW.NumEpoca > 1 AND NEW.Dia = 4 "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    EXPECT_EQ(tab->GravaSolucaoNovaEpoca(1, QStringLiteral("R_1"), 45000.0), -1);
    EXPECT_EQ(Count("Epocas"), 1);
    EXPECT_EQ(Count("Aulas", "NumEpoca<>1"), 0);
    EXPECT_EQ(Count("ProibicaoTurmas", "NumEpoca<>1"), 0);
    EXPECT_EQ(tab->GetEpocas().size(), 1u);
    EXPECT_GE(Mensagens(QStringLiteral("disco cheio")), 1);
}

// A full disk during the save of a new term, wherever it strikes (in the copy, in a class or in
// a teacher saver): the save fails and leaves no term and no row of it behind.
TEST_F(SaveTest, AFullDiskDuringTheSaveLeavesNoRowsBehind) {
    // Term 1 holds a long note, copied with the term; the savers write the edits and two more.
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario", {1, 2, QString(20000, QLatin1Char('b'))});
    auto tab = Abre();
    Edita(tab->GetTurmaHorario("7A"));
    for (int numero : {1, 2}) {
        // As the teacher window's "Observações" does it.
        tab->GetProfessorHorario(numero)->SetObservacoes(QString(20000, QLatin1Char('a' + numero)));
        tab->GetProfessorHorario(numero)->SetAlterado(true);
    }
    const long long paginas = Scalar("PRAGMA page_count").toLongLong();
    int falhas = 0;
    for (long long extra = 0; extra < 40; ++extra) {
        tab->GetDatabase()->Execute(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + extra));
        const int nova = tab->GravaSolucaoNovaEpoca(1, QStringLiteral("R_%1").arg(extra), 45000.0);
        tab->GetDatabase()->Execute(QStringLiteral("PRAGMA max_page_count = 1000000"));
        if (nova >= 0)
            break;
        ++falhas;
        EXPECT_EQ(Count("Epocas"), 1) << extra;
        for (const char* tabela : {"Aulas", "ProibicaoTurmas", "AtribuicaoDisciplinas", "ObservacoesDocente",
                                   "LegendaTurmas", "LegendaSalas"})
            EXPECT_EQ(Count(QString::fromLatin1(tabela), "NumEpoca <> 1"), 0) << tabela << " " << extra;
    }
    EXPECT_GT(falhas, 2);
    // Once there is room the save goes through with everything.
    EXPECT_EQ(Count("Epocas"), 2);
    EXPECT_EQ(Count("ObservacoesDocente", "NumEpoca <> 1"), 2);
    EXPECT_EQ(Count("Aulas", "NumEpoca <> 1 AND Disciplina='POR'"), 1);
}

// The open term is recorded when the store closes, and only when it changed: a store that only
// read (a report) writes nothing, so it neither waits for another user's write lock nor fires the
// table's triggers.
TEST_F(SaveTest, TheOpenTermIsRecordedWhenTheStoreClosesOnlyWhenItChanged) {
    Epoca(2, "T2", QDate(2025, 1, 6), 0, 5, 6);
    Exec("CREATE TABLE Escritas (N INTEGER)");
    Exec("CREATE TRIGGER escrita AFTER UPDATE ON Definicoes BEGIN INSERT INTO Escritas VALUES (1); END");
    auto escritas = [&] { return Count("Escritas"); };
    {
        auto tab = Abre();
        ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    }
    EXPECT_EQ(escritas(), 0);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    {
        // Back to the term it opened: nothing to record either.
        auto tab = Abre();
        tab->AbreEpoca(2);
        tab->AbreEpoca(1);
    }
    EXPECT_EQ(escritas(), 0);
    {
        auto tab = Abre();
        tab->AbreEpoca(2);
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 2);
    }
    EXPECT_EQ(escritas(), 1);
    EXPECT_EQ(Scalar("SELECT EpocaInicio FROM Definicoes").toInt(), 2);
}

// Terms 5 (September 2023) and 6 (January 2024) before the open term 1 (September 2024), no night
// hours. Teacher 1 (contract 2 hours) gives MAT to 7A in both: 4 hours in term 5 and 5 in term 6;
// teacher 2 (contract 1 hour) gives 5 hours of POR in term 6 at 50 %. The hours given are thus 2
// (term 5) and 3 (term 6) for teacher 1, 1.5 (term 6) for teacher 2. The notes rows hold figures
// that no longer say anything (HorasDadas 99 and -99).
class ConsolidaTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Epoca(5, "A", QDate(2023, 9, 1), 0, 5, 6);
        Epoca(6, "B", QDate(2024, 1, 8), 0, 5, 6);
        Exec("UPDATE Epocas SET Inicio_Noite=-1, Creditos_Noite=1 WHERE NumEpoca IN (5, 6)");
        Exec("UPDATE Docentes SET Numero_Horas_Contratadas=2 WHERE Numero=1");
        Exec("UPDATE Docentes SET Numero_Horas_Contratadas=1 WHERE Numero=2");
        Atribuicao("7A", "MAT", {2, 2}, 5);
        Docente(5, "MAT", 1, 100);
        Aulas(5, "MAT", {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
        Atribuicao("7A", "MAT", {2, 2, 1}, 6);
        Docente(6, "MAT", 1, 100);
        Aulas(6, "MAT", {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}});
        Atribuicao("7A", "POR", {1, 1, 1, 1, 1}, 6);
        Docente(6, "POR", 2, 50);
        Aulas(6, "POR", {{4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2}});
        const char* cols = "NumEpoca NumDoc HorasDadas";
        Linha("ObservacoesDocente", cols, {5, 1, 99.0});
        Linha("ObservacoesDocente", cols, {6, 2, -99.0});
    }
    void Docente(int epoca, const char* disc, int numero, int percentagem) {
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {epoca, "7A", disc, "Teo", 0, numero, percentagem});
    }
    void Aulas(int epoca, const char* disc, const std::vector<std::pair<int, int>>& celulas) {
        for (const auto& [dia, hora] : celulas)
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {epoca, "7A", disc, "Teo", 0, dia, hora, "", 0});
    }
    double Creditos(int numero) {
        return Scalar("SELECT Creditos FROM Docentes WHERE Numero=?", {numero}).toDouble();
    }
};

TEST_F(ConsolidaTest, ConsolidatesEarlierOpenTermsFirstInOneStep) {
    auto tab = Abre();
    EXPECT_EQ(tab->ConsolidaEpoca(6), TabHora::OK);
    EXPECT_TRUE(tab->GetEpoca(5)->IsConsolidada());
    EXPECT_TRUE(tab->GetEpoca(6)->IsConsolidada());
    EXPECT_EQ(Count("Epocas", "Consolidada=1"), 2);
    EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), 5.0);
    EXPECT_DOUBLE_EQ(tab->GetProfessor(2)->GetCreditos(), 1.5);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos FROM Docentes WHERE Numero=1").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos FROM Docentes WHERE Numero=2").toDouble(), 1.5);
    EXPECT_TRUE(recorder->errors.isEmpty());
}

// Balances that end at 0 or below are written like any other.
TEST_F(ConsolidaTest, CreditsOfZeroAndBelowAreWrittenToo) {
    Exec("UPDATE Docentes SET Creditos=2, Numero_Horas_Contratadas=5.5 WHERE Numero=1");
    Exec("UPDATE Docentes SET Creditos=1, Numero_Horas_Contratadas=4.5 WHERE Numero=2");
    auto tab = Abre();
    ASSERT_EQ(tab->ConsolidaEpoca(6), TabHora::OK);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos FROM Docentes WHERE Numero=1").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos FROM Docentes WHERE Numero=2").toDouble(), -1.0);
    EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), 0.0);
    EXPECT_DOUBLE_EQ(tab->GetProfessor(2)->GetCreditos(), -1.0);
}

TEST_F(ConsolidaTest, RefusalsChangeNothing) {
    Epoca(7, "C", QDate(2025, 1, 6), 0, 5, 6);
    auto tab = Abre();
    const struct {
        int epoca;
        int resultado;
        const char* mensagem;
    } casos[] = {
        {1, TabHora::RECUSADA, "Época Actual."},
        {7, TabHora::RECUSADA, "Época Actual é anterior."},
        {99, TabHora::SEM_EPOCA, nullptr},
    };
    for (const auto& c : casos) {
        recorder->errors.clear();
        EXPECT_EQ(tab->ConsolidaEpoca(c.epoca), c.resultado) << c.epoca;
        if (c.mensagem) {
            EXPECT_EQ(Mensagens(QString::fromUtf8(c.mensagem)), 1) << c.epoca;
        }
    }
    EXPECT_EQ(Count("Epocas", "Consolidada<>0"), 0);
    EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), 0.0);
    ASSERT_EQ(tab->ConsolidaEpoca(5), TabHora::OK);
    EXPECT_EQ(tab->ConsolidaEpoca(5), TabHora::RECUSADA);
    EXPECT_EQ(Mensagens("Época já foi consolidada."), 1);
}

TEST_F(ConsolidaTest, AFailedWriteChangesNeitherTheDatabaseNorTheMemory) {
    auto tab = Abre();
    Exec("CREATE TRIGGER falha BEFORE UPDATE ON Docentes WHEN NEW.Numero = 2 "
         "BEGIN SELECT RAISE(ABORT, 'falha injectada'); END");
    EXPECT_EQ(tab->ConsolidaEpoca(6), TabHora::FALHOU);
    EXPECT_EQ(Mensagens("falha injectada"), 1);
    EXPECT_EQ(Count("Epocas", "Consolidada<>0"), 0);
    EXPECT_EQ(Count("Docentes", "Creditos>0"), 0);
    EXPECT_FALSE(tab->GetEpoca(5)->IsConsolidada());
    EXPECT_FALSE(tab->GetEpoca(6)->IsConsolidada());
    EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), 0.0);
}

// What consolidation adds is what the stored term gives each teacher now, as his timetable of
// the term counts it, whether or not a save refreshed the notes rows: here after teacher 1's
// contract went from 2 to 1 hour (his row still says 3), teacher 2 without a row, and then with
// or without an "Época > Gravar" of the term that changed nothing.
TEST_F(ConsolidaTest, CountsTheStoredTermBeforeAndAfterAnUnchangedSave) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=5");
    Exec("DELETE FROM ObservacoesDocente");
    Linha("ObservacoesDocente", "NumEpoca NumDoc HorasDadas", {6, 1, 3.0});
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=1 WHERE Numero=1");
    for (const bool gravar : {false, true}) {
        SCOPED_TRACE(gravar ? "depois de gravar" : "sem gravar");
        Exec("UPDATE Epocas SET Consolidada=0 WHERE NumEpoca=6");
        Exec("UPDATE Docentes SET Creditos=0");
        Exec("DELETE FROM ObservacoesDocente WHERE NumDoc=2");
        auto tab = Abre();
        tab->AbreEpoca(6);
        ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 6);
        const double horas1 = tab->GetProfessorHorario(1)->GetHorasExtra();
        const double horas2 = tab->GetProfessorHorario(2)->GetHorasExtra();
        EXPECT_DOUBLE_EQ(horas1, 4.0);
        EXPECT_DOUBLE_EQ(horas2, 1.5);
        if (gravar) {
            ASSERT_TRUE(tab->GravaSolucaoEpoca(6));
            EXPECT_EQ(Count("ObservacoesDocente", "NumEpoca=6"), 1);
        }
        tab->AbreEpoca(1);
        ASSERT_EQ(tab->ConsolidaEpoca(6), TabHora::OK);
        EXPECT_DOUBLE_EQ(Creditos(1), horas1);
        EXPECT_DOUBLE_EQ(Creditos(2), horas2);
        EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), horas1);
    }
}

// The night hours of term 6 (credit 1.5) counted as the teachers' timetables of the term count
// them: a night start of 0 (the term set-up's empty entry) names no night, 1 makes every hour a
// night hour, 2 the hours from the second on. Teacher 1's MAT is at hours 1, 2, 1, 2, 1 (whole),
// teacher 2's POR at hours 1, 2, 3, 1, 2 (half); contracts of 2 and 1 hours.
TEST_F(ConsolidaTest, NightHoursCountAsTheTeachersTimetablesCountThem) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=5");
    const struct {
        int inicioNoite;
        double horas1;
        double horas2;
    } casos[] = {
        {0, 5 - 2, 0.5 * 5 - 1},
        {1, 1.5 * 5 - 2, 0.5 * 1.5 * 5 - 1},
        {2, 3 + 1.5 * 2 - 2, 0.5 * (2 + 1.5 * 3) - 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicioNoite);
        Exec("UPDATE Epocas SET Consolidada=0 WHERE NumEpoca=6");
        Exec("UPDATE Docentes SET Creditos=0");
        Exec("UPDATE Epocas SET Inicio_Noite=?, Creditos_Noite=1.5 WHERE NumEpoca=6", {c.inicioNoite});
        auto tab = Abre();
        tab->AbreEpoca(6);
        ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 6);
        EXPECT_DOUBLE_EQ(tab->GetProfessorHorario(1)->GetHorasExtra(), c.horas1);
        EXPECT_DOUBLE_EQ(tab->GetProfessorHorario(2)->GetHorasExtra(), c.horas2);
        tab->AbreEpoca(1);
        ASSERT_EQ(tab->ConsolidaEpoca(6), TabHora::OK);
        EXPECT_DOUBLE_EQ(Creditos(1), c.horas1);
        EXPECT_DOUBLE_EQ(Creditos(2), c.horas2);
    }
}

// Another program's commit between this program's reading and its consolidation: the term it
// consolidated is refused, an earlier term it consolidated is not counted again, and the credits
// grow from the balances it stored.
TEST_F(ConsolidaTest, ConsolidationReadsWhatAnotherProgramCommittedMeanwhile) {
    const struct {
        const char* nome;
        const char* outro;
        int resultado;
        double creditos1;
        double creditos2;
    } casos[] = {
        {"termo consolidado",
         "UPDATE Epocas SET Consolidada=1 WHERE NumEpoca IN (5, 6); "
         "UPDATE Docentes SET Creditos=5 WHERE Numero=1; "
         "UPDATE Docentes SET Creditos=1.5 WHERE Numero=2",
         TabHora::RECUSADA, 5.0, 1.5},
        {"termo anterior consolidado",
         "UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=5; UPDATE Docentes SET Creditos=2 WHERE Numero=1",
         TabHora::OK, 5.0, 1.5},
        {"creditos alterados", "UPDATE Docentes SET Creditos=10 WHERE Numero=1", TabHora::OK, 15.0, 1.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("UPDATE Epocas SET Consolidada=0");
        Exec("UPDATE Docentes SET Creditos=0");
        auto tab = Abre();
        recorder->errors.clear();
        school.db->ExecuteScript(QString::fromUtf8(c.outro));
        EXPECT_EQ(tab->ConsolidaEpoca(6), c.resultado);
        EXPECT_EQ(Mensagens("Época já foi consolidada."), c.resultado == TabHora::RECUSADA ? 1 : 0);
        EXPECT_EQ(Count("Epocas", "Consolidada<>0"), 2);
        EXPECT_DOUBLE_EQ(Creditos(1), c.creditos1);
        EXPECT_DOUBLE_EQ(Creditos(2), c.creditos2);
        EXPECT_TRUE(tab->GetEpoca(5)->IsConsolidada());
        EXPECT_TRUE(tab->GetEpoca(6)->IsConsolidada());
        if (c.resultado == TabHora::OK) {
            EXPECT_DOUBLE_EQ(tab->GetProfessor(1)->GetCreditos(), c.creditos1);
        }
    }
}

} // namespace
