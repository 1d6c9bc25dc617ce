// The document's writes: what each one leaves in the tables of the current term.
#include "AtribFixture.h"

#include "support/GuiApp.h"

#include "model/Disciplina.h"
#include "model/Epoca.h"

namespace {

// Adds a class, 12A, that has no assignments, so that what is found in its rows was written by the
// call under test. The tests call the document's write methods directly, without commands or undo,
// and compare the stored rows as text.
class EscritasTest : public AtribTest {
protected:
    void SetUp() override {
        AtribTest::SetUp();
        // The row goes in before the load, because the timetable made below is built on the class
        // that the loaded data returns.
        Linha("Turmas", "Sigla Titulo", {"12A", "12A"});
        Carrega();
        turma = doc->CriaTurmaHorario(tab->GetTurma(QStringLiteral("12A")));
        doc->AddTurmaHorario(turma);
    }
    // A new assignment of 12A of that subject: 3 hours in 2 lessons.
    DiscAtrib* NovaDisc(const char* sigla) {
        auto* disc = new DiscAtrib(tab->GetSolucao(), tab->GetDisciplina(QString::fromLatin1(sigla)), nullptr,
                                   LessonType::FromSigla(QStringLiteral("Teo")), 0, 2, 3.0, 20, -1, 5, 6,
                                   nullptr, false, QString(), 0);
        // The durations are in time units, two to the hour: 4 + 2 = 6 units agree with the 3.0
        // hours given above.
        disc->SetDuracoes({4, 2});
        // This puts the assignment in the model only; its rows appear when the test passes it to
        // SaveDiscAtrib.
        EXPECT_TRUE(doc->InsertDiscAtrib(turma, disc));
        return disc;
    }
    QString Linhas12A(const char* tabela) const {
        return ::Linhas(school.db.get(), QLatin1String(tabela), QStringLiteral("Turma='12A'"))
            .join(QLatin1Char(';'));
    }

    TurmaHorario* turma = nullptr;
};

TEST_F(EscritasTest, AClassFirstAssignmentGivesItAnEmptyDirectorRow) {
    EXPECT_TRUE(doc->SaveDiscAtrib(NovaDisc("MAT"), true));
    EXPECT_EQ(Linhas12A("AtribuicaoDisciplinas"), QStringLiteral("1|'12A'|'MAT'|'Teo'|0|3.0|0|20|''|2|0|''"));
    EXPECT_EQ(Linhas12A("DuracaoAulas"),
              QStringLiteral("1|'12A'|'MAT'|'Teo'|0|1|4;1|'12A'|'MAT'|'Teo'|0|2|2"));
    EXPECT_EQ(Linhas12A("LegendaDisciplinas"), QStringLiteral("1|'12A'|'MAT'|'Teo'|0|1|1|0"));
    EXPECT_EQ(Linhas12A("DirectorTurma"), QStringLiteral("1|'12A'|NULL|NULL|NULL|NULL|NULL"));

    // The director row is removed so that the next save would be seen to write it again. The
    // second assignment, saved with false, adds neither that row nor a legend row, and the legend
    // count stays at MAT's one.
    Exec("DELETE FROM DirectorTurma WHERE Turma='12A'");
    EXPECT_TRUE(doc->SaveDiscAtrib(NovaDisc("POR"), false));
    EXPECT_EQ(Linhas12A("DirectorTurma"), QString());
    EXPECT_EQ(Count(QStringLiteral("LegendaDisciplinas"), QStringLiteral("Turma='12A'")), 1);
}

TEST_F(EscritasTest, PreferencesAreOneRowPerMarkedCellOfTheirOwnTimetable) {
    TurmaHorario* t10A = doc->FindTurmaHorario(QStringLiteral("10A"));
    t10A->SetProibicao(1, 2);
    // The choice takes the place of the prohibition just set in the same cell, which is why the
    // row expected for 1.2 has type 2 and not 0. A cell holds one mark, so it can give only one
    // row.
    t10A->SetEscolha(1, 2, 2);
    t10A->SetEscolha(3, 4, 1);
    doc->SavePreferencias(t10A, QStringLiteral("ProibicaoTurmas"));
    // The row for 5.6 was not set here: the whole timetable is written, so marks that were already
    // loaded are kept with the new ones.
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("ProibicaoTurmas"), QStringLiteral("Turma='10A'")),
              (QStringList{QStringLiteral("1|'10A'|1|2|2"), QStringLiteral("1|'10A'|3|4|1"),
                           QStringLiteral("1|'10A'|5|6|0")}));

    doc->DeletePreferencias(tab->GetSalaHorario(QStringLiteral("S2")), QStringLiteral("ProibicaoSalas"));
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("ProibicaoSalas")),
              (QStringList{QStringLiteral("1|'S1'|1|6|0|''")}));

    // A table that is not a preference table is never written.
    doc->DeletePreferencias(t10A, QStringLiteral("Aulas"));
    // This table has a class column too, so a delete by class that did not check the table's name
    // could take 10A's six lesson rows.
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("Turma='10A'")), 6);
}

TEST_F(EscritasTest, TakingATeacherOffClearsOnlyTheColumnOfHisRole) {
    const ProfessorHorario* carla = doc->FindProfessorHorario(3);
    const struct {
        int papel;
        const char* linha;
    } casos[] = {{-1, "3|2|1"}, {0, "0|2|1"}, {1, "3|0|1"}, {2, "3|2|0"}};
    for (const auto& caso : casos) {
        // Each pass clears a column and deletes the assignment row, so both are put back to 3|2|1
        // and to Carla's MAT before the next.
        Exec("UPDATE DirectorTurma SET NumDoc=3, [1Sec]=2, [2Sec]=1 WHERE Turma='10A'");
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "10A", "MAT", "Teo", 0, 3, 100});
        doc->DeleteDocenteDiscAtrib(carla, QStringLiteral("MAT"), QStringLiteral("10A"),
                                    QStringLiteral("Teo"), 0, caso.papel);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc||'|'||[1Sec]||'|'||[2Sec] FROM DirectorTurma WHERE "
                                        "Turma='10A'"))
                      .toString(),
                  QLatin1String(caso.linha))
            << "papel " << caso.papel;
        EXPECT_EQ(
            Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumDoc=3 AND Disciplina='MAT'")), 0);
    }
}

TEST_F(EscritasTest, TextsAndDecimalsReadBackUnchangedInTheUsersLocale) {
    // A locale with a decimal comma would turn 2.5 into 2,5 if numbers were put into the SQL text
    // through it.
    ScopedCLocale local("");
    const ProfessorHorario* ana = doc->FindProfessorHorario(1);
    ASSERT_DOUBLE_EQ(ana->GetHorasExtra(), 2.5);
    doc->SaveDocente(ana);
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("ObservacoesDocente"), QStringLiteral("NumDoc=1")),
              (QStringList{QStringLiteral("1|1|'l''aula'|1|2|2.5|1")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HorasDadas FROM ObservacoesDocente WHERE NumDoc=1")).toDouble(),
              2.5);

    DiscAtrib* por = doc->FindDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"));
    Exec("DELETE FROM AgrupamentoDisciplinas");
    // The rows were deleted behind the model's back, so the group in memory still has its members;
    // one row comes back because only the given assignment is written.
    doc->InsertDiscGrupo(por, por->GetGrupo());
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("AgrupamentoDisciplinas")),
              (QStringList{QStringLiteral("1|'Grupo d''Artes'|'10A'|'POR'|'Teo'|0|1")}));
    doc->DeleteDiscGrupo(por, por->GetGrupo());
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas")), 0);
}

TEST_F(EscritasTest, LessonsAreOneRowPerLessonHourWithTheirRoomAndFixedMark) {
    DiscAtrib* mat = doc->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    // With the table empty, the rows found below can come only from the timetable in memory: two
    // lessons of two hours give four rows, and the fixed mark belongs to day 1 alone.
    Exec("DELETE FROM Aulas");
    doc->SaveAulasDisc(mat);
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("Aulas")),
              (QStringList{QStringLiteral("1|'10A'|'MAT'|'Teo'|0|1|1|'S1'|1"),
                           QStringLiteral("1|'10A'|'MAT'|'Teo'|0|1|2|'S1'|1"),
                           QStringLiteral("1|'10A'|'MAT'|'Teo'|0|3|1|'S1'|0"),
                           QStringLiteral("1|'10A'|'MAT'|'Teo'|0|3|2|'S1'|0")}));
    // An assignment without placed lessons only deletes.
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "10A", "EDV", "Teo", 0, 4, 4, "", 0});
    // The row was added after the load, so memory knows nothing of it. Saving deletes the
    // assignment's old rows before writing the placed ones, of which there are none.
    doc->SaveAulasDisc(doc->FindDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A")));
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("Disciplina='EDV'")), 0);
}

TEST_F(EscritasTest, ASpacingRowWithoutStoredRowsTakesTheRulesOwnSpacing) {
    EspacoDiscEx* regra = doc->GetEspacos().front();
    const DiscAtrib* mat = doc->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    // Changed after the load, so the table says 3 hours while the rule in memory still says 2.
    // That shows which of them the new row follows: 3 while the rule has stored rows, 2 once they
    // are gone.
    Exec("UPDATE EspacamentoDisciplinasEx SET EspacoHoras=3");
    doc->InsertDiscEspacamento(mat, regra);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT EspacoDias||'|'||EspacoHoras||'|'||MesmaDisciplina FROM "
                                    "EspacamentoDisciplinasEx WHERE Turma='10A'"))
                  .toString(),
              QStringLiteral("1|3|1"))
        << "the stored spacing";
    Exec("DELETE FROM EspacamentoDisciplinasEx");
    doc->InsertDiscEspacamento(mat, regra);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT EspacoDias||'|'||EspacoHoras FROM EspacamentoDisciplinasEx"))
                  .toString(),
              QStringLiteral("1|2"));
    doc->DeleteDiscEspacamento(mat, 1);
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx")), 0);
}

} // namespace
