// The rows of the incompatible-hours question: the first run of each day only, busy and
// prohibited hours of the teacher, names from the term.
#include "AtribFixture.h"

#include "assign/HoraIncomp.h"
#include "model/Epoca.h"

namespace {

class HoraIncompTest : public AtribTest {
protected:
    DiscAtrib* Disc(const char* turma, const char* sigla) const {
        for (DiscAtrib* d : tab->GetTurmaHorario(QString::fromUtf8(turma))->GetDiscAtribs())
            if (d->GetSiglaDisciplina() == QString::fromUtf8(sigla))
                return d;
        return nullptr;
    }
    QStringList Linhas(int docente, const char* turma, const char* sigla, bool comEpoca = true) const {
        QStringList r;
        for (const CHoraIncomp::SLinha& l :
             CHoraIncomp::Linhas(comEpoca ? tab->GetCurrentEpoca() : nullptr,
                                 tab->GetProfessorHorario(docente), Disc(turma, sigla)))
            r << QStringLiteral("%1 %2 %3").arg(l.dia, l.hora, l.incompatibilidade);
        return r;
    }
};

TEST_F(HoraIncompTest, ListsTheBusyAndProhibitedHoursOfEachDaysFirstRunOnly) {
    // 10A's MAT on day 1 in two runs, hours 1-2 and 5-6; teacher 2 busy with 11A's POR in both,
    // teacher 3 prohibited on day 1 hour 1.
    Exec("DELETE FROM Aulas WHERE Turma='10A' AND Disciplina='MAT' AND Dia=3");
    Aulas("10A", "MAT", 1, 5, "S1", 0);
    Aulas("11A", "POR", 1, 1, "S2", 0);
    Aulas("11A", "POR", 1, 5, "S2", 0);
    Abre();
    EXPECT_EQ(Linhas(2, "10A", "MAT"), (QStringList{"D1 H1 POR (T)(11A)", "D1 H2 POR (T)(11A)"}));
    EXPECT_EQ(Linhas(3, "10A", "MAT"), QStringList{"D1 H1 Proibição"});
    EXPECT_EQ(Linhas(3, "10A", "MAT", false), QStringList{"  Proibição"});
    // Nothing of teacher 3's touches 11A's MAT (day 2, hours 1-2).
    EXPECT_TRUE(Linhas(3, "11A", "MAT").isEmpty());
    EXPECT_TRUE(CHoraIncomp::Linhas(tab->GetCurrentEpoca(), nullptr, Disc("10A", "MAT")).empty());
    EXPECT_TRUE(CHoraIncomp::Linhas(tab->GetCurrentEpoca(), tab->GetProfessorHorario(2), nullptr).empty());
}

} // namespace
