// An insertion that deletes the lessons in its way and is then refused, at a later question or
// check, or by the deletion itself part-way, and the other commands that delete before they can
// be refused (a move, a Delete over several hours): everything they did is put back, so that
// memory is what the file holds, no window is marked and no record is left, and a save of the
// whole term writes nothing.
#include "LinhasTabela.h"
#include "OperacoesFixture.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

using P = ParamOptimizacao;
const QString PorDe7A = QStringLiteral("POR (T)");

class RecusaFixture : public OperacoesFixture {
protected:
    void Proibe(const char* tabela, const char* colunas, QVariantList chave, int dia, int hora) {
        chave << dia << hora << 0;
        Linha(tabela, colunas, chave);
    }
    // The file before the store opens: what every refused edit must leave it.
    void AbreGuardandoOFicheiro() {
        ficheiro = Tudo(school.get());
        AbreStore();
    }
    // What a refusal leaves: no record, no window marked, the term's save writes nothing.
    void ComoNoFicheiro() {
        EXPECT_TRUE(frame.registos.empty());
        for (const auto& [turma, doc] : frame.documentos) {
            EXPECT_FALSE(doc->modificado) << turma.toStdString();
            EXPECT_FALSE(doc->grupoAlterado) << turma.toStdString();
        }
        EXPECT_TRUE(tab->GravaSolucaoEpoca(1));
        EXPECT_EQ(Diferencas(ficheiro, Tudo(school.get())), QStringList());
    }
    FakeDocumento* Doc7A() { return frame.Documento(QStringLiteral("7A")); }

    QStringList ficheiro;
};

// ---- One lesson: each question after the deletion ------------------------------------------

// Every rule of a single insertion breaks when POR goes into 7A at day 1, hour 2, where 7A has
// MAT (deleted on "Sim") and Carla, who teaches POR too, has 7B's MAT; all of it stored.
struct SPergunta {
    const char* nome;
    // The event refused: a question's text, or "#147" for the teachers' overlap choice.
    const char* evento;
    // The lunch hour that asks it: 2, where POR would go (no option question then, the lesson
    // being at the first free lunch hour), 4, taken already; 0 either.
    int almoco = 0;
};

void PrintTo(const SPergunta& pergunta, std::ostream* os) {
    *os << pergunta.nome;
}

const SPergunta Perguntas[] = {
    {"HorasSeguidasDaTurma",
     "? Vai ultrapassar o nº máximo de horas seguidas por dia na turma.\nQuer continuar ?"},
    {"AlmocoDaTurma",
     "? Vai ultrapassar o nº mínimo de horas definidas para o período de almoço na turma.\nQuer "
     "continuar ?",
     2},
    {"Opcao",
     "? A disciplina seleccionada é uma disciplina de opção.\nA(s) hora(s) em que esta disciplina vai "
     "ser colocada não estão correctas.\nQuer continuar ?",
     4},
    {"ProibidaDaDisciplina", "? Hora(s) proibida(s) da disciplina.\nQuer continuar ?"},
    {"MesmaDisciplinaNoDia", "? Já existe aulas da mesma disciplina neste dia.\nQuer continuar ?"},
    {"Espacamento", "? Está a violar o critério de espaçamento entre disciplinas.\nQuer continuar ?"},
    {"ProibidaDosDocentes", "? Hora(s) proibida(s) do(s) docente(s).\nQuer continuar ?"},
    {"HorasPorDiaDosDocentes",
     "? Vai ultrapassar o nº máximo de horas por dia no(s) docente(s).\nQuer continuar ?"},
    {"HorasSeguidasDosDocentes",
     "? Vai ultrapassar o nº máximo de horas seguidas por dia no(s) docente(s).\nQuer continuar ?"},
    {"SobreposicaoDosDocentes", "#147"},
    {"AlmocoDosDocentes",
     "? Vai ultrapassar o nº mínimo de horas definidas para o período de almoço no(s) docente(s).\nQuer "
     "continuar ?",
     2},
    {"MinimoDosDocentes",
     "? O nº mínimo de horas seguidas por dia no(s) docente(s) não vai ser atingido.\nQuer continuar ?"},
    {"SemSala", "? Não há sala livre.\nQuer continuar ?"},
};

// The teachers' overlap answered "Sobrepor" (2) or "Apagar" (3, which deletes 7B's MAT too).
class RecusaDepoisDeApagarTest : public RecusaFixture,
                                 public ::testing::WithParamInterface<std::tuple<SPergunta, int>> {
protected:
    void SetUp() override {
        RecusaFixture::SetUp();
        Docente(3, "CD", "Carla Dias");
        Lecciona("7A", "POR", 3);
        Turma7B();
        Atribuicao("7B", "MAT", {1});
        Lecciona("7B", "MAT", 3);
        for (int h = 1; h <= 3; ++h)
            Aula("7A", "MAT", 1, h);
        Aula("7A", "POR", 1, 4);
        Aula("7B", "MAT", 1, 2);
        Aula("7B", "POR", 1, 3);
        Proibe("ProibicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao Dia Hora TipoHora",
               {1, "7A", "POR", "Teo", 0}, 1, 2);
        Proibe("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 2}, 1, 2);
        for (const char* sala : {"S1", "S2"})
            Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, sala, 1, 2, 0, ""});
        for (const char* disc : {"MAT", "POR"})
            Linha("EspacamentoDisciplinasEx",
                  "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
                  "MesmaDisciplina",
                  {1, 1, "7A", disc, "Teo", 0, 0, 1, 0, 0, 0});
        const int almoco = std::get<0>(GetParam()).almoco == 2 ? 2 : 4;
        Exec("UPDATE Epocas SET Inicio_Almoco=?, Fim_Almoco=?, Duracao_Almoco=1", {almoco, almoco});
        Exec("UPDATE AtribuicaoDisciplinas SET Opcao=1 WHERE Turma='7A' AND Disciplina='POR'");
        AbreGuardandoOFicheiro();
        TodasAsRegrasObrigatorias();
    }
};

TEST_P(RecusaDepoisDeApagarTest, PoeDeVoltaOQueApagou) {
    const auto& [pergunta, escolha] = GetParam();
    // The class's hours per day, "Sim" to its overlap, then every question up to the refused one.
    QStringList eventos{
        QStringLiteral("? Vai ultrapassar o nº máximo de horas por dia na turma.\nQuer continuar ?"),
        QStringLiteral("? Apagar aula(s) já inserida(s) ?")};
    const int almoco = pergunta.almoco == 2 ? 2 : 4;
    for (const SPergunta& p : Perguntas) {
        if (p.almoco != 0 && p.almoco != almoco)
            continue;
        eventos << QString::fromUtf8(p.evento);
        if (p.evento == pergunta.evento)
            break;
    }
    const bool dialogo = eventos.back() == QStringLiteral("#147");
    const auto perguntas = std::count_if(eventos.begin(), eventos.end(),
                                         [](const QString& e) { return e.startsWith(QLatin1Char('?')); });
    msg->respostas.assign(static_cast<size_t>(perguntas), IDYES);
    if (!dialogo)
        msg->respostas.back() = IDNO;
    msg->escolha = dialogo ? 0 : escolha;

    EXPECT_EQ(tab->GetGrupoDisciplina(Doc7A(), T("7A"), PorDe7A, 1, 2, 1), 0);
    EXPECT_EQ(msg->eventos, eventos);
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 3);
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 1);
    EXPECT_EQ(D("7B", "MAT")->GetColocadas(), 1);
    EXPECT_TRUE(P(1)->IsOcupada(1, 2));
    EXPECT_TRUE(P(3)->IsOcupada(1, 2));
    ComoNoFicheiro();
}

std::vector<std::tuple<SPergunta, int>> CasosDepoisDeApagar() {
    std::vector<std::tuple<SPergunta, int>> casos;
    bool depoisDoDialogo = false;
    for (const SPergunta& p : Perguntas) {
        casos.emplace_back(p, 2);
        // "Apagar" deletes before the questions that follow the choice.
        if (depoisDoDialogo)
            casos.emplace_back(p, 3);
        depoisDoDialogo = depoisDoDialogo || std::string(p.evento) == "#147";
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Perguntas, RecusaDepoisDeApagarTest, ::testing::ValuesIn(CasosDepoisDeApagar()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome) +
                                    (std::get<1>(info.param) == 3 ? "_DepoisDeApagarDocente" : "");
                         });

// ---- The lesson deleted belongs to a subject group -------------------------------------------

// G1 groups POR of 7A and POR of 7B, both stored at day 1, hour 2; MAT goes there in 7A and the
// same subject in the day is refused.
class GrupoApagadoTest : public RecusaFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RecusaFixture::SetUp();
        Turma7B();
        Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
        Aula("7A", "POR", 1, 2, "S1");
        Aula("7B", "POR", 1, 2, "S2");
        Aula("7A", "MAT", 1, 4, "S1");
        AbreGuardandoOFicheiro();
        Peso(P::PesoTurmaAulasSobrepostas);
        Peso(P::PesoDiscAulasMesmaDisc);
    }
};

TEST_P(GrupoApagadoTest, ComOGrupoOuSozinhaVoltaAoGrupo) {
    // Sim to delete, the group's question, No to the same subject in the day.
    msg->respostas = {IDYES, GetParam(), IDNO};
    EXPECT_EQ(tab->InsereAulas(Doc7A(), T("7A"), D("7A", "MAT"), 1, 2, 1), 0);
    EXPECT_EQ(msg->perguntas.size(), 3);
    EXPECT_EQ(msg->perguntas[1],
              QStringLiteral("A disciplina POR (T) pertence ao grupo: G1.\nQuer continuar com o grupo ?"));
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
    GrupoDisc* g1 = tab->GetGrupoDiscPorNome(QStringLiteral("G1"));
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), g1);
    EXPECT_EQ(g1->GetNumMembros(), 2);
    ComoNoFicheiro();
}

INSTANTIATE_TEST_SUITE_P(Respostas, GrupoApagadoTest, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return std::string(info.param == IDYES ? "Sim" : "Nao"); });

// ---- A group: the deletions come last, and can still be refused -------------------------------

// G1 groups POR of 7A and POR of 7B (teacher 2). At day 2, hour 3, 7A has MAT stored and 7B has
// MAT of group G2 (with 8C's), taught by Carla.
class GrupoRecusadoTest;

struct SGrupoRecusado {
    const char* nome;
    std::function<void(GrupoRecusadoTest&)> prepara;
    // The answers to the questions and to the teachers' overlap choice, and every event.
    std::deque<int> respostas;
    int escolha;
    QStringList eventos;
};

class GrupoRecusadoTest : public RecusaFixture, public ::testing::WithParamInterface<SGrupoRecusado> {
public:
    using OperacoesFixture::Exec;
    using OperacoesFixture::frame;
    using OperacoesFixture::Lecciona;
    using OperacoesFixture::Linha;

protected:
    void SetUp() override {
        RecusaFixture::SetUp();
        Docente(3, "CD", "Carla Dias");
        Turma7B();
        Turma("8C");
        Atribuicao("7B", "MAT", {1});
        Atribuicao("8C", "MAT", {1});
        Lecciona("7B", "MAT", 3);
        Lecciona("8C", "MAT", 1);
        Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
        Grupo("G2", {{"7B", "MAT"}, {"8C", "MAT"}});
        Aula("7A", "MAT", 2, 3);
        Aula("7B", "MAT", 2, 3);
        Aula("8C", "MAT", 2, 3);
        GetParam().prepara(*this);
        AbreGuardandoOFicheiro();
        Peso(P::PesoTurmaAulasSobrepostas);
    }
};

void PrintTo(const SGrupoRecusado& caso, std::ostream* os) {
    *os << caso.nome;
}

const QString ComOGrupo =
    QStringLiteral("? A disciplina pertence ao grupo: G1. Quer continuar com o grupo ?");
const QString Apagar7A = QStringLiteral("? Aula(s) já inserida(s) na turma: 7A.\nQuer apagar ?");
const QString Apagar7B = QStringLiteral("? Aula(s) já inserida(s) na turma: 7B.\nQuer apagar ?");
const QString ComG2 =
    QStringLiteral("? A disciplina MAT (T) pertence ao grupo: G2.\nQuer continuar com o grupo ?");
const QString SemSala7A =
    QStringLiteral("? Não há sala livre para a disciplina POR (T) da turma 7A.\nQuer continuar ?");

void SemSalas(GrupoRecusadoTest& t) {
    for (const char* sala : {"S1", "S2"})
        t.Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, sala, 2, 3, 0, ""});
}

const SGrupoRecusado GruposRecusados[] = {
    // 7A's cell goes, then the whole of G2 is asked for at 7B's cell, where 8C is held by another
    // user.
    {"ApagarRecusadoAMeio",
     [](GrupoRecusadoTest& t) { t.frame.utilizadores[QStringLiteral("8C")] = {5}; },
     {IDYES, IDYES, IDYES, IDYES},
     0,
     {ComOGrupo, Apagar7A, Apagar7B, ComG2,
      QStringLiteral("! Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!")}},
    // Both cells go (7B's MAT leaving G2), then no room for the first member.
    {"SemSalaParaUmMembro",
     SemSalas,
     {IDYES, IDYES, IDYES, IDNO, IDNO},
     0,
     {ComOGrupo, Apagar7A, Apagar7B, ComG2, SemSala7A}},
    {"SemSalaParaOGrupo",
     [](GrupoRecusadoTest& t) {
         t.Exec("UPDATE AgrupamentoDisciplinas SET MesmaSala=1 WHERE NomeGrupo='G1'");
         SemSalas(t);
     },
     {IDYES, IDYES, IDYES, IDYES, IDNO},
     0,
     {ComOGrupo, Apagar7A, Apagar7B, ComG2,
      QStringLiteral("? Não há sala livre para o grupo: G1.\nQuer continuar ?")}},
    // 7B's cell shared; Carla's lessons at the hour go ("Apagar"): G2's in 7B and 8C. Then no room.
    {"SemSalaDepoisDeApagarODocente",
     [](GrupoRecusadoTest& t) {
         t.Lecciona("7A", "POR", 3);
         SemSalas(t);
     },
     {IDYES, IDYES, IDNO, IDNO},
     3,
     {ComOGrupo, Apagar7A, Apagar7B, QStringLiteral("#147"), SemSala7A}},
};

TEST_P(GrupoRecusadoTest, NadaFicaApagado) {
    const SGrupoRecusado& caso = GetParam();
    if (caso.escolha != 0)
        Peso(P::PesoDocAulasSobrepostas);
    msg->respostas = caso.respostas;
    msg->escolha = caso.escolha;
    EXPECT_EQ(tab->GetGrupoDisciplina(Doc7A(), T("7A"), PorDe7A, 2, 3, 1), 0);
    EXPECT_EQ(msg->eventos, caso.eventos);
    EXPECT_EQ(Celula("7A", 2, 3), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7B", 2, 3), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("8C", 2, 3), QStringLiteral("MAT"));
    EXPECT_EQ(D("7B", "MAT")->GetGrupo(), tab->GetGrupoDiscPorNome(QStringLiteral("G2")));
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 0);
    ComoNoFicheiro();
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoRecusadoTest, ::testing::ValuesIn(GruposRecusados),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- The other commands that delete before they can be refused ------------------------------

// 7A has MAT at day 2, hours 1 and 2, and POR at day 2, hour 4, of group G1 with 7B, stored.
class OutrosComandosTest : public RecusaFixture {
protected:
    void SetUp() override {
        RecusaFixture::SetUp();
        Turma7B();
        Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
        Aula("7A", "MAT", 2, 1, "S1");
        Aula("7A", "MAT", 2, 2, "S1");
        Aula("7A", "POR", 2, 4, "S2");
        Aula("7B", "POR", 2, 4, "S1");
        AbreGuardandoOFicheiro();
    }
};

// MAT's lesson at hour 2 dragged onto POR's: "Sim" deletes G1's lessons, then MAT already on
// the day is refused.
TEST_F(OutrosComandosTest, UmaMudancaRecusadaNaoDeixaNadaParaGravar) {
    Peso(P::PesoTurmaAulasSobrepostas);
    Peso(P::PesoDiscAulasMesmaDisc);
    msg->respostas = {IDYES, IDYES, IDNO};
    EXPECT_FALSE(tab->MoveAulaTurma(Doc7A(), {{2, 2}}, {{2, 4}}, T("7A")));
    EXPECT_EQ(msg->perguntas.size(), 3);
    EXPECT_EQ(Celula("7A", 2, 2), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 2, 4), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 2, 4), QStringLiteral("POR"));
    ComoNoFicheiro();
}

// Delete over hours 2 to 4: MAT's hour goes, then the whole of G1 is asked for and 7B is held
// by another user.
TEST_F(OutrosComandosTest, UmDeleteRecusadoAMeioPoeDeVoltaAsPrimeirasCelulas) {
    frame.utilizadores[QStringLiteral("7B")] = {5};
    msg->resposta = IDYES;
    EXPECT_FALSE(tab->ApagaAulas(Doc7A(), T("7A"), 2, 2, 3, true, false));
    EXPECT_EQ(msg->avisos,
              QStringList{QStringLiteral(
                  "Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!")});
    EXPECT_EQ(Celula("7A", 2, 2), QStringLiteral("MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 2, 2), QStringLiteral("S1"));
    EXPECT_EQ(Celula("7A", 2, 4), QStringLiteral("POR"));
    ComoNoFicheiro();
}

} // namespace
