// The undoable assignment commands through the document's entry points: each Do leaves the
// database as a new load reads the live model, and "A&nular" puts database and model back.
#include "AtribFixture.h"

#include "assign/OrvoCommandEx.h"
#include "model/DiscTurmas.h"

#include <QPoint>

#include <functional>

namespace {

struct Caso {
    const char* nome;
    // 10B has MAT too: three classes share it.
    bool matEm10B;
    std::function<void(CAtribDoc&)> faz;
};

class DoUndoTest : public AtribTest, public ::testing::WithParamInterface<Caso> {
protected:
    // What the school's rows leave out elsewhere, and what an undo must not invent or change:
    // 10B, without assignments, keeps its class rows (director and both secretaries, meeting room,
    // order, legend, a forbidden and a preferred hour); 11A and its POR have no legend row; Carla
    // Dias has no notes row; spacing rule 2 (1 day, 0 hours) has 11A's POR as its only member.
    void LinhasQueUmUndoNaoInventa() {
        Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "10B", 2, 1, 3, "S2", 3});
        Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "10B", 3, 2, 1});
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "10B", 3, 4, 0});
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "10B", 2, 2, 1});
        Exec("DELETE FROM LegendaTurmas WHERE Turma='11A'");
        Exec("DELETE FROM LegendaDisciplinas WHERE Turma='11A' AND Disciplina='POR'");
        Exec("DELETE FROM ObservacoesDocente WHERE NumDoc=3");
        Linha("EspacamentoDisciplinasEx",
              "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
              "MesmaDisciplina",
              {1, 2, "11A", "POR", "Teo", 0, 1, 0, 0, 0, 0});
    }
};

TEST_P(DoUndoTest, DoMatchesANewLoadAndUndoPutsEverythingBack) {
    const Caso& caso = GetParam();
    LinhasQueUmUndoNaoInventa();
    if (caso.matEm10B)
        Atribuicao("10B", "MAT", 1);
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    const QString modelo = Impressao();
    const QString relida = ImpressaoRelida();

    caso.faz(*d);
    ASSERT_GT(d->GetNumComandos(), 0) << "the command is listed";
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList())
        << "a new load reads what the document holds";

    while (d->GetNumComandos() > 0)
        d->Anular();
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
    EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
    EXPECT_EQ(Diferencas(relida, ImpressaoRelida()), QStringList()) << "the term loads as before";
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

// A class added back takes its stored class rows as a load would, and writes nothing over them
// (a later term save writes these tables from the timetable).
TEST_F(DoUndoTest, AClassAddedBackKeepsItsStoredDirectorLegendAndForbiddenHours) {
    LinhasQueUmUndoNaoInventa();
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    ASSERT_TRUE(d->InserirTurma(QStringLiteral("10B")));
    const TurmaHorario* t = d->FindTurmaHorario(QStringLiteral("10B"));
    ASSERT_NE(t, nullptr);
    auto numero = [](const ProfessorHorario* p) { return p ? p->GetNumero() : 0; };
    EXPECT_EQ(numero(t->GetDirector()), 2);
    EXPECT_EQ(numero(t->GetSecretario1()), 1);
    EXPECT_EQ(numero(t->GetSecretario2()), 3);
    ASSERT_NE(t->GetSalaReuniao(), nullptr);
    EXPECT_EQ(t->GetSalaReuniao()->GetNome(), QStringLiteral("S2"));
    EXPECT_EQ(t->GetOrdem(), 3);
    int px = 0;
    int py = 0;
    t->GetPosicaoLegenda(px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(3, 2));
    EXPECT_TRUE(t->IsProibida(3, 4));
    EXPECT_EQ(t->GetEscolha(2, 2), 1);
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
}

// An assignment whose insertion is refused after its class came into the document for it (values
// no assignment may have): the class goes back out, the database stays as it was, and nothing is
// listed to undo.
TEST_F(DoUndoTest, AnAssignmentRefusedAfterItsClassCameInTakesTheClassBackOut) {
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    ASSERT_EQ(d->FindTurmaHorario(QStringLiteral("10B")), nullptr);
    EXPECT_FALSE(d->InserirDiscAtrib(QStringLiteral("10B"), QStringLiteral("MAT"),
                                     LessonType::FromSigla("Teo"), Valores(3, 0)));
    EXPECT_EQ(d->FindTurmaHorario(QStringLiteral("10B")), nullptr);
    EXPECT_EQ(d->GetNumComandos(), 0);
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
}

const CAtribDoc::OpcoesCopia Todas{true, true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Comandos, DoUndoTest,
    ::testing::Values(
        Caso{"InserirTurma", false, [](CAtribDoc& d) { d.InserirTurma(QStringLiteral("10B")); }},
        Caso{"InserirDiscAtribNumaTurmaForaDoDocumento", false,
             [](CAtribDoc& d) {
                 d.InserirDiscAtrib(QStringLiteral("10B"), QStringLiteral("MAT"),
                                    LessonType::FromSigla("Teo"), Valores(3, 2));
             }},
        Caso{
            "InserirTurmaDiscTurmas", false,
            [](CAtribDoc& d) { d.InserirTurmaDiscTurmas(QStringLiteral("10B"), QStringLiteral("POR (T)")); }},
        Caso{"AtribuirDocenteDiscAtrib", false,
             [](CAtribDoc& d) {
                 d.AtribuirDocenteDiscAtrib(3, QStringLiteral("MAT (T)"), QStringLiteral("11A"));
             }},
        Caso{"RetirarDocenteDiscAtribDoDirector", false,
             [](CAtribDoc& d) {
                 d.RetirarDocenteDiscAtrib(3, QStringLiteral("EDV (T)"), QStringLiteral("10A"));
             }},
        Caso{"RetirarDocenteDiscTurma", false,
             [](CAtribDoc& d) { d.RetirarDocenteDiscTurma(1, QStringLiteral("MAT (T)")); }},
        Caso{"AlterarDiscAtrib4Para3Horas", false,
             [](CAtribDoc& d) {
                 d.AlterarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("10A"), Valores(3, 2));
             }},
        Caso{"AlterarDiscTurmasEmTresTurmas", true,
             [](CAtribDoc& d) { d.AlterarDiscTurmas(QStringLiteral("MAT (T)"), Valores(1, 1, 20)); }},
        Caso{"ApagarDiscTurmasEmTresTurmas", true,
             [](CAtribDoc& d) { d.ApagarDiscTurmas(QStringLiteral("MAT (T)")); }},
        Caso{"ApagarDiscAtrib", false,
             [](CAtribDoc& d) { d.ApagarDiscAtrib(QStringLiteral("EDV (T)"), QStringLiteral("10A")); }},
        Caso{"ApagarDiscAtribSemLegendaSoNumaRegraDeZeroHoras", false,
             [](CAtribDoc& d) { d.ApagarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("11A")); }},
        Caso{"ApagarDocente", false, [](CAtribDoc& d) { d.ApagarDocente(1); }},
        Caso{"ApagarDocenteSemNotas", false, [](CAtribDoc& d) { d.ApagarDocente(3); }},
        Caso{"ApagarTurma", false, [](CAtribDoc& d) { d.ApagarTurma(QStringLiteral("10A")); }},
        Caso{"ApagarTurmaSemLegenda", false, [](CAtribDoc& d) { d.ApagarTurma(QStringLiteral("11A")); }},
        Caso{"CopiarAtribuicaoComTodasAsOpcoes", false,
             [](CAtribDoc& d) { d.CopiarAtribuicao(QStringLiteral("10A"), QStringLiteral("11A"), Todas); }},
        Caso{"CopiarAtribuicaoParaUmaTurmaForaDoDocumento", false,
             [](CAtribDoc& d) { d.CopiarAtribuicao(QStringLiteral("11A"), QStringLiteral("10B"), Todas); }}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
