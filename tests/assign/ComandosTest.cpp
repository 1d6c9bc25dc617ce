// The undoable assignment commands through the document's entry points: each Do leaves the
// database as a new load reads the live model, and "A&nular" puts database and model back.
#include "AtribFixture.h"

#include "assign/OrvoCommandEx.h"
#include "model/DiscTurmas.h"

#include <functional>

namespace {

CAtribDoc::SValores Valores(double horas, int numAulas, int alunos = 25) {
    CAtribDoc::SValores v;
    v.horas = horas;
    v.numAulas = numAulas;
    v.alunos = alunos;
    return v;
}

struct Caso {
    const char* nome;
    // 10B has MAT too: three classes share it.
    bool matEm10B;
    std::function<void(CAtribDoc&)> faz;
};

class DoUndoTest : public AtribTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(DoUndoTest, DoMatchesANewLoadAndUndoPutsEverythingBack) {
    const Caso& caso = GetParam();
    if (caso.matEm10B) {
        Atribuicao("10B", "MAT", 1);
        Linha("DirectorTurma", "NumEpoca Turma", {1, "10B"});
    }
    CAtribDoc* d = Carrega();
    const QStringList antes = Dump();
    const QString modelo = Impressao();

    caso.faz(*d);
    ASSERT_GT(d->GetNumComandos(), 0) << "the command is listed";
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Diferencas(Impressao(), ImpressaoRelida()), QStringList())
        << "a new load reads what the document holds";

    while (d->GetNumComandos() > 0)
        d->Anular();
    EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
    EXPECT_EQ(Diferencas(modelo, Impressao()), QStringList());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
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
        Caso{"ApagarDocente", false, [](CAtribDoc& d) { d.ApagarDocente(1); }},
        Caso{"ApagarTurma", false, [](CAtribDoc& d) { d.ApagarTurma(QStringLiteral("10A")); }},
        Caso{"CopiarAtribuicaoComTodasAsOpcoes", false,
             [](CAtribDoc& d) { d.CopiarAtribuicao(QStringLiteral("10A"), QStringLiteral("11A"), Todas); }}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
