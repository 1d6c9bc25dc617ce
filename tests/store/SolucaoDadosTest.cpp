/*
 * Checks that a timetable solution loads assignments, teachers and lessons from stored rows, and
 * that what it builds from them adds up. Most tests write rows straight into the fixture's
 * database and then compare the solution held in memory with them. Rows written before the store
 * opens are already loaded, and their problems reported, by the open itself; rows written later
 * are seen only by an explicit reload. That is why the message recorder is cleared just before the
 * call under test. The last test uses generated demo schools, large enough to give modules and
 * costs.
 */
#include "store/StoreFixture.h"

#include "DemoSchool.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <numeric>

namespace {

// An empty cell may have no list at all, so null counts as 0 lessons and the tests can compare any
// cell with a number.
int AulasNa(const TemHorario* h, int dia, int hora) {
    const AulaList* aulas = h->GetAulas(dia, hora);
    return aulas ? static_cast<int>(aulas->size()) : 0;
}

class SolucaoDados : public StoreFixture {
protected:
    // A new solution of the open term with the store's rooms, filled by the loaders.
    std::unique_ptr<CSolucaoHorario> Nova(TabHora* tab) {
        auto s = std::make_unique<CSolucaoHorario>(tab);
        std::vector<Sala*> salas;
        // The store keeps ownership of the rooms and the solution gets raw pointers, so the store
        // must outlive the solution. The caller's order of declaration sees to that.
        for (const auto& sala : tab->GetSalas())
            salas.push_back(sala.get());
        s->LoadSalas(salas);
        return s;
    }
};

TEST_F(SolucaoDados, AssignmentRowsAreCheckedAndReportedOncePerKey) {
    // 9Z has no row in Turmas. Two subjects are assigned to it so that one message for both shows
    // the reporting is by class, not by row.
    Atribuicao("9Z", "MAT", {1});
    Atribuicao("9Z", "POR", {1});
    // MAT exists, but only with theory lessons, so its Lab row fails on the lesson type; the FIS
    // row below fails on the subject itself.
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas",
          {1, "7A", "MAT", "Lab", 0, 1, 10, 1});
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas",
          {1, "7A", "FIS", "Teo", 0, 1, 10, 1});
    // Teacher 2 already has POR at 100 from the fixture, so this row gives him a second subject,
    // at 50. Teacher 9, in the next row, does not exist.
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {1, "7A", "MAT", "Teo", 0, 2, 50});
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {1, "7A", "POR", "Teo", 0, 9, 100});
    auto tab = Abre();
    recorder->errors.clear();
    auto s = Nova(tab.get());

    CRelatorioCarga erros;
    EXPECT_FALSE(s->CheckAtribuicoesDisciplinas(erros));
    EXPECT_TRUE(recorder->errors.isEmpty());
    // The expected order is by class and then subject, not the order of insertion: the 9Z rows
    // were written first and come last.
    EXPECT_EQ(erros.GetMensagens(),
              (QStringList{QStringLiteral("Disciplina: FIS (T) atribuida à turma 7A mas inexistente."),
                           QStringLiteral(
                               "Disciplina: MAT (L) atribuida à turma 7A mas com tipo de aula inexistente."),
                           QStringLiteral("Turma: 9Z inexistente. Tem disciplinas atribuidas.")}));
    ASSERT_EQ(s->GetTurmas().size(), 1u);
    TurmaHorario* t = s->GetTurmas()[0];
    EXPECT_EQ(t->GetNome(), QStringLiteral("7A"));
    // Four rows name 7A, but only the fixture's MAT and POR theory rows survive; the Lab and FIS
    // rows leave no assignment behind.
    ASSERT_EQ(t->GetNumDiscs(), 2);
    DiscAtrib* mat = t->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 0);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->GetTurma(), t);
    EXPECT_EQ(mat->GetAlunos(), 25);
    // Checking the assignments makes the timetables but not the modules, so the solution does not
    // yet count as built.
    EXPECT_FALSE(s->IsBuilt());

    // Teachers: the timetable is made the first time, an unknown teacher is reported once.
    CRelatorioCarga docentes;
    EXPECT_FALSE(s->CheckAtribuicoesDocentes(docentes));
    ASSERT_EQ(s->GetProfessores().size(), 2u);
    ProfessorHorario* bruno = s->FindProfessorHorario(2);
    ASSERT_NE(bruno, nullptr);
    EXPECT_TRUE(mat->HasProfessor(bruno));
    EXPECT_EQ(bruno->GetHorasDisc(mat), 50);
    EXPECT_EQ(bruno->GetNumDiscs(), 2);
    // Unlike the subject check above, which left the recorder empty, this check shows its problem
    // as a message box.
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(
        recorder->errors[0].contains(QStringLiteral("Docente atribuido à disciplina:  POR (T)  não existe.")))
        << recorder->errors[0].toStdString();

    // A term without a number reads nothing.
    TEpoca semNumero;
    CSolucaoHorario outra(tab.get(), &semNumero);
    CRelatorioCarga nada;
    EXPECT_FALSE(outra.CheckAtribuicoesDisciplinas(nada));
    EXPECT_FALSE(outra.CheckAtribuicoesDocentes(nada));
    EXPECT_TRUE(outra.GetTurmas().empty());
    EXPECT_EQ(nada.GetCount(), 0);
}

TEST_F(SolucaoDados, LessonReloadsPlaceTheStoredRows) {
    Aula("7A", "MAT", 1, 1, "S1");
    Aula("7A", "MAT", 1, 2, "SX");
    Aula("7A", "POR", 2, 3, "S2", 1);
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 3, 1, 0});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 3, 2, 2});
    auto tab = Abre();
    CSolucaoHorario* s = tab->GetSolucao();
    TurmaHorario* t = s->FindTurmaHorario(QStringLiteral("7A"));
    ASSERT_NE(t, nullptr);
    SalaHorario* s1 = s->FindSalaHorario(QStringLiteral("S1"));
    SalaHorario* s2 = s->FindSalaHorario(QStringLiteral("S2"));
    DiscAtrib* mat = t->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 0);

    // The open has already complained about room SX; without this the count below would include
    // that box.
    recorder->errors.clear();
    EXPECT_TRUE(s->LoadAulasTurma(t, 1));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("SX")));
    EXPECT_EQ(AulasNa(t, 1, 1), 1);
    // A lesson in an unknown room keeps its cell in the class and counts as placed, only with a
    // null room. So MAT has 2 placed while S1 shows just the lesson at hour 1.
    EXPECT_EQ(AulasNa(t, 1, 2), 1);
    EXPECT_EQ(AulasNa(s1, 1, 1), 1);
    EXPECT_EQ(AulasNa(s1, 1, 2), 0);
    EXPECT_EQ(mat->GetColocadas(), 2);
    const auto* semSala = dynamic_cast<const AulaTurma*>(t->GetAulas(1, 2)->front());
    EXPECT_EQ(semSala->GetSala(), nullptr);
    EXPECT_TRUE(dynamic_cast<const AulaTurma*>(t->GetAulas(2, 3)->front())->IsFixa());
    EXPECT_TRUE(t->IsProibida(3, 1));
    EXPECT_EQ(t->GetEscolha(3, 2), 2);
    // Placing stored lessons must not look like an edit by the user.
    EXPECT_FALSE(t->GetGrelha()->IsAlterado());
    // Reloading twice leaves the same lessons, not twice as many.
    EXPECT_TRUE(s->LoadAulasTurma(t, 1));
    EXPECT_EQ(AulasNa(t, 1, 1), 1);
    EXPECT_EQ(mat->GetColocadas(), 2);

    // A room reload skips the classes that have a window open.
    Exec("DELETE FROM Aulas WHERE Sala='S2'");
    s->AddTurmaAberta(t);
    EXPECT_TRUE(s->LoadAulasSala(QStringLiteral("S2"), 1));
    // Written while 7A is marked open, so the next reload of S2 must leave it out. The same call
    // places it once the class is released.
    Aula("7A", "POR", 4, 4, "S2");
    EXPECT_TRUE(s->LoadAulasSala(QStringLiteral("S2"), 1));
    EXPECT_EQ(AulasNa(s2, 4, 4), 0);
    // One release matches the one AddTurmaAberta: 0 comes back and the class no longer counts as
    // open.
    EXPECT_EQ(s->ReleaseTurmaAberta(t), 0);
    EXPECT_FALSE(s->IsTurmaAberta(t));
    EXPECT_TRUE(s->LoadAulasSala(QStringLiteral("S2"), 1));
    EXPECT_EQ(AulasNa(s2, 4, 4), 1);
    EXPECT_EQ(AulasNa(t, 4, 4), 1);
    EXPECT_EQ(AulasNa(t, 2, 3), 0); // the old POR lesson went with its assignment's reload
    EXPECT_FALSE(s->LoadAulasSala(QStringLiteral("S9"), 1));
}

TEST_F(SolucaoDados, StoredRowsOfAnUnknownAssignmentMakeTheReloadFail) {
    auto tab = Abre();
    CSolucaoHorario* s = tab->GetSolucao();
    TurmaHorario* t = s->FindTurmaHorario(QStringLiteral("7A"));
    // Written after the open, so only the reload meets them. ING is not assigned to 7A; the MAT
    // row shows whether loading goes on past the bad one.
    Aula("7A", "ING", 1, 1);
    Aula("7A", "MAT", 2, 1);
    recorder->errors.clear();
    EXPECT_FALSE(s->LoadAulasTurma(t, 1));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("não está atribuida à turma: 7A")));
    // A false result does not mean that nothing was loaded: the valid lesson is in place.
    EXPECT_EQ(AulasNa(t, 2, 1), 1);
}

// The demo school: the term's model builds, and its cost is the sum of its criteria.
TEST(SolucaoDemo, DemoSchoolBuildsAndItsCostAddsUp) {
    // Declared before the store so that boxes shown during the open are caught too.
    ScopedMessageRecorder recorder;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
    QString erro;
    ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, true, &erro))
        << erro.toStdString();
    TabHora tab(path, dir.path());
    CSolucaoHorario* s = tab.GetSolucao();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsBuilt());
    EXPECT_GT(s->GetModulos().size(), 50u);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    // The costs are read after this call, which works them out criterion by criterion; the total
    // must equal their sum.
    const double custo = s->CalculaCusto();
    const auto& custos = s->GetCustos();
    EXPECT_DOUBLE_EQ(custo, std::accumulate(custos.begin(), custos.end(), 0.0));
    // The placed variant leaves nothing unplaced.
    EXPECT_DOUBLE_EQ(custos[CSolucaoHorario::CustoAulasPorColocar], 0.0);

    // A copy builds to the same modules, at distance 0.
    CSolucaoHorario copia(*s);
    // The copy needs its own build before its modules can be compared with those of the source.
    copia.Build();
    EXPECT_EQ(copia.GetModulos().size(), s->GetModulos().size());
    EXPECT_EQ(copia.DistanciaHamming(s), 0);
    EXPECT_EQ(copia.DistanciaPosicao(s), 0);
    EXPECT_DOUBLE_EQ(copia.CalculaCusto(), custo);

    // The unplaced variant: every module unplaced, each with feasible positions.
    QTemporaryDir dir2;
    // A second folder lets this school use the same file name without touching the first, whose
    // store is still open.
    const QString vazio = dir2.filePath(QStringLiteral("Orvo.mdb"));
    ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(vazio, false, &erro))
        << erro.toStdString();
    TabHora tab2(vazio, dir2.path());
    CSolucaoHorario* s2 = tab2.GetSolucao();
    EXPECT_TRUE(s2->GetModulosColocados().empty());
    // With no module placed, the list still to place must hold them all, and the cost can no
    // longer be zero.
    EXPECT_EQ(s2->GetModulosPorColocar().size(), s2->GetModulos().size());
    EXPECT_GT(s2->CalculaCusto(), 0.0);
}

} // namespace
