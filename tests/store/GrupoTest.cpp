// Subject groups in the lesson operations: placing a whole group, placing one member alone,
// deleting a group's lessons, and the records that take it back.
#include "OperacoesFixture.h"

#include "store/cmd/CmdApagarAulaGrupo.h"
#include "store/cmd/CmdApagarGrupoAulas.h"
#include "store/cmd/CmdInserirAulaTurma.h"
#include "store/cmd/CmdInserirGrupoAulas.h"

#include <functional>
#include <string>
#include <tuple>

namespace {

using P = ParamOptimizacao;
const QString Por = QStringLiteral("POR (T)");

// G1 groups POR of 7A and POR of 7B, both taught by teacher 2.
class GrupoTest : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        Turma7B();
    }
    void AbreComGrupo(bool mesmaSala = false) {
        Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}}, mesmaSala);
        AbreStore();
    }
    GrupoDisc* G1() const { return tab->GetGrupoDiscPorNome(QStringLiteral("G1")); }
    long long LinhasGrupo(const char* turma) {
        return Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NomeGrupo='G1' AND Turma=?"),
                     {QString::fromUtf8(turma)});
    }
};

TEST_F(GrupoTest, NaoAoGrupoColocaSozinhaETiraAAtribuicaoDoGrupo) {
    AbreComGrupo();
    msg->resposta = IDNO;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), Por, 1, 2, 1), 1);
    EXPECT_EQ(msg->perguntas, QStringList{QStringLiteral(
                                  "A disciplina pertence ao grupo: G1. Quer continuar com o grupo ?")});
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 2), QString());
    // The row goes with the class's save (SaidaDoGrupoTest).
    EXPECT_EQ(LinhasGrupo("7A"), 1);
    EXPECT_EQ(LinhasGrupo("7B"), 1);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), nullptr);
    ASSERT_NE(G1(), nullptr);
    EXPECT_EQ(G1()->GetMembros(), std::vector<DiscAtrib*>{D("7B", "POR")});
    ASSERT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 1);

    frame.Anula();
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 0);
    EXPECT_EQ(LinhasGrupo("7A"), 1);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), G1());
    EXPECT_EQ(G1()->GetNumMembros(), 2);
}

TEST_F(GrupoTest, SoMembroDeixaOGrupoQueSaiDaSolucaoEAnularRefaz) {
    Grupo("G2", {{"7A", "MAT"}});
    AbreStore();
    EXPECT_EQ(tab->InsereAulas(nullptr, T("7A"), D("7A", "MAT"), 1, 2, 1), 1);
    EXPECT_EQ(tab->GetGrupoDiscPorNome(QStringLiteral("G2")), nullptr);
    frame.Anula();
    GrupoDisc* g2 = tab->GetGrupoDiscPorNome(QStringLiteral("G2"));
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(D("7A", "MAT")->GetGrupo(), g2);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NomeGrupo='G2'")), 1);
}

TEST_F(GrupoTest, SimColocaOGrupoEmCadaTurmaEAnularDevolveOsEstados) {
    AbreComGrupo();
    FakeDocumento* doc7A = frame.Documento(QStringLiteral("7A"));
    FakeDocumento* doc7B = frame.Documento(QStringLiteral("7B"));
    doc7A->modificado = true;
    EXPECT_EQ(tab->GetGrupoDisciplina(doc7A, T("7A"), Por, 1, 2, 1), 1);
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
    const QString salaA = SalaDaCelula("7A", 1, 2);
    const QString salaB = SalaDaCelula("7B", 1, 2);
    EXPECT_FALSE(salaA.isEmpty());
    EXPECT_FALSE(salaB.isEmpty());
    EXPECT_NE(salaA, salaB);
    EXPECT_TRUE(doc7B->modificado);
    EXPECT_TRUE(doc7B->grupoAlterado);
    EXPECT_FALSE(doc7A->grupoAlterado);
    ASSERT_EQ(frame.Conta<CCmdInserirGrupoAulas>(), 1);
    EXPECT_EQ(LinhasGrupo("7A"), 1);

    frame.Anula();
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(Celula("7B", 1, 2), QString());
    EXPECT_FALSE(S("S1")->IsOcupada(1, 2));
    EXPECT_FALSE(S("S2")->IsOcupada(1, 2));
    EXPECT_EQ(D("7B", "POR")->GetColocadas(), 0);
    EXPECT_TRUE(doc7A->modificado);
    EXPECT_FALSE(doc7B->modificado);
    EXPECT_FALSE(doc7B->grupoAlterado);
}

TEST_F(GrupoTest, MesmaSalaPoeTodosOsMembrosNumaSala) {
    // Both divisions together need 50 places.
    Linha("Salas", "Sigla Tipo Capacidade", {"S3", "N", 60});
    AbreComGrupo(true);
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 1);
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S3"));
    EXPECT_EQ(SalaDaCelula("7B", 1, 2), QStringLiteral("S3"));
}

TEST_F(GrupoTest, SemSalaParaUmMembroNaoRecusaSemRegisto) {
    AbreComGrupo();
    S("S1")->SetProibicao(1, 2);
    S("S2")->SetProibicao(1, 2);
    msg->resposta = IDNO;
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 0);
    EXPECT_EQ(msg->perguntas,
              QStringList{QStringLiteral(
                  "Não há sala livre para a disciplina POR (T) da turma 7A.\nQuer continuar ?")});
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(Celula("7B", 1, 2), QString());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(GrupoTest, OutroUtilizadorNumaTurmaDoGrupoAntesDeQualquerPergunta) {
    Turma("8B");
    Grupo("G1", {{"7A", "POR"}, {"8B", "POR"}});
    AbreStore();
    Peso(P::PesoTurmaTemposProib);
    T("7A")->SetProibicao(1, 2);
    frame.utilizadores[QStringLiteral("8B")] = {4};
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), Por, 1, 2, 1), 0);
    EXPECT_EQ(
        msg->eventos,
        (QStringList{QStringLiteral("? A disciplina pertence ao grupo: G1. Quer continuar com o grupo ?"),
                     QStringLiteral("! Não é possivel editar horário da Turma: 8B porque está a ser editado "
                                    "por outro utilizador!")}));
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(GrupoTest, PerguntasPorTurmaLevamONomeDaTurma) {
    AbreComGrupo();
    Peso(P::PesoTurmaMaxAulasDia);
    tab->GetParametros().NumTurmaMaxHorasDia = 1;
    Coloca("7B", "POR", 1, 5);
    msg->resposta = IDNO;
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 0);
    EXPECT_EQ(msg->perguntas,
              QStringList{QStringLiteral(
                  "Vai ultrapassar o nº máximo de horas por dia na turma: 7B.\nQuer continuar ?")});
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(GrupoTest, SobreposicaoDaTurmaMarcadaParaApagarSoApagaNoFim) {
    AbreComGrupo();
    Peso(P::PesoTurmaAulasSobrepostas);
    Peso(P::PesoDocAlmoco);
    Coloca("7B", "POR", 1, 2);
    Coloca("7A", "MAT", 1, 2);
    P(2)->SetAlmoco(2, 2, 1);
    // Yes to deleting 7A's lesson, No (share) for 7B, then No to the teacher's lunch: nothing goes.
    msg->respostas = {IDYES, IDNO, IDNO};
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 0);
    EXPECT_EQ(
        msg->perguntas,
        (QStringList{QStringLiteral("Aula(s) já inserida(s) na turma: 7A.\nQuer apagar ?"),
                     QStringLiteral("Aula(s) já inserida(s) na turma: 7B.\nQuer apagar ?"),
                     QStringLiteral("Vai ultrapassar o nº mínimo de horas definidas para o período de almoço "
                                    "do docente: Bruno Costa.\nQuer continuar ?")}));
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_TRUE(frame.registos.empty());

    msg->respostas = {IDYES, IDNO, IDYES};
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 1);
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR,POR"));
}

TEST_F(GrupoTest, ApagarDocenteVerificaTodasAsTurmasAntesDeApagar) {
    Turma("7C");
    AbreComGrupo();
    Peso(P::PesoDocAulasSobrepostas);
    Coloca("7C", "POR", 1, 2);
    msg->escolha = 3;
    frame.utilizadores[QStringLiteral("7C")] = {9};
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 0);
    EXPECT_EQ(msg->avisos,
              QStringList{QStringLiteral("Impossivel apagar, turma 7C em edição por outro utilizador!")});
    EXPECT_EQ(Celula("7C", 1, 2), QStringLiteral("POR"));
    EXPECT_TRUE(frame.registos.empty());

    frame.utilizadores.clear();
    EXPECT_EQ(tab->InsereAulasEx(nullptr, G1(), 1, 2, 1), 1);
    EXPECT_EQ(Celula("7C", 1, 2), QString());
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
}

// ---- Deleting a group's lessons --------------------------------------------------------------

class ApagaGrupoTest : public GrupoTest {
protected:
    // A two-hour lesson of G1 at day 1, hours 2 and 3, in both classes.
    void AbreComAulaDeGrupo() {
        AbreComGrupo();
        Coloca("7A", "POR", 1, 2, 2, "S1");
        Coloca("7B", "POR", 1, 2, 2, "S2");
    }
};

TEST_F(ApagaGrupoTest, UmaSelecaoPerguntaUmaVezEApagaNasDuasTurmas) {
    AbreComAulaDeGrupo();
    FakeDocumento* doc7B = frame.Documento(QStringLiteral("7B"));
    EXPECT_TRUE(tab->ApagaAulas(frame.Documento(QStringLiteral("7A")), T("7A"), 1, 2, 2, true, false));
    EXPECT_EQ(msg->perguntas,
              QStringList{QStringLiteral(
                  "A disciplina POR (T) pertence ao grupo: G1.\nQuer continuar com o grupo ?")});
    for (const char* turma : {"7A", "7B"}) {
        EXPECT_TRUE(Ocupadas(T(turma), 1).empty()) << turma;
        EXPECT_EQ(D(turma, "POR")->GetColocadas(), 0) << turma;
    }
    EXPECT_TRUE(Ocupadas(P(2), 1).empty());
    EXPECT_TRUE(Ocupadas(S("S2"), 1).empty());
    EXPECT_EQ(frame.Conta<CCmdApagarGrupoAulas>(), 2);
    EXPECT_TRUE(doc7B->modificado);
    EXPECT_TRUE(doc7B->grupoAlterado);

    frame.AnulaTudo();
    for (const char* turma : {"7A", "7B"})
        EXPECT_EQ(Ocupadas(T(turma), 1), (std::vector<int>{2, 3})) << turma;
    EXPECT_EQ(SalaDaCelula("7B", 1, 3), QStringLiteral("S2"));
    EXPECT_EQ(Ocupadas(S("S1"), 1), (std::vector<int>{2, 3}));
    EXPECT_EQ(D("7B", "POR")->GetColocadas(), 2);
    EXPECT_FALSE(doc7B->modificado);
    EXPECT_FALSE(doc7B->grupoAlterado);
}

TEST_F(ApagaGrupoTest, ApagarAulasDaTurmaPerguntaEmCadaHora) {
    AbreComAulaDeGrupo();
    EXPECT_EQ(tab->ApagaAulasHorarioTurma(nullptr, T("7A")), 1);
    EXPECT_EQ(msg->perguntas.size(), 2);
    EXPECT_TRUE(Ocupadas(T("7B"), 1).empty());
}

TEST_F(ApagaGrupoTest, NaoApagaSoEstaTurmaETiraAAtribuicaoDoGrupo) {
    AbreComAulaDeGrupo();
    msg->resposta = IDNO;
    EXPECT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false));
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(Celula("7A", 1, 3), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(LinhasGrupo("7A"), 1);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), nullptr);
    ASSERT_EQ(frame.Conta<CCmdApagarAulaGrupo>(), 1);

    frame.Anula();
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S1"));
    EXPECT_EQ(LinhasGrupo("7A"), 1);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), G1());
}

TEST_F(ApagaGrupoTest, OutroUtilizadorNaOutraTurmaRecusa) {
    AbreComAulaDeGrupo();
    frame.utilizadores[QStringLiteral("7B")] = {3};
    EXPECT_FALSE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 2, true, false));
    EXPECT_EQ(msg->avisos,
              QStringList{QStringLiteral(
                  "Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!")});
    EXPECT_EQ(Ocupadas(T("7A"), 1), (std::vector<int>{2, 3}));
    EXPECT_EQ(Ocupadas(T("7B"), 1), (std::vector<int>{2, 3}));
    EXPECT_TRUE(frame.registos.empty());
}

// The group and spacing checks run again on the built solution: what was stored since is added,
// what is there already is neither doubled nor reported, a row naming an unknown class is
// reported once per load.
TEST_F(GrupoTest, OsChequesDeGruposEEspacamentosCorridosDeNovoSoAcrescentamONovo) {
    AbreComGrupo();
    ASSERT_NE(G1(), nullptr);
    auto espaco = [&](int numero, const char* turma, const char* disc) {
        Linha("EspacamentoDisciplinasEx",
              "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
              "MesmaDisciplina",
              {1, numero, turma, disc, "Teo", 0, 1, 0, 0, 0, 0});
    };
    espaco(1, "7A", "MAT");
    espaco(1, "7A", "POR");
    tab->VerificaEspacamentos(1);
    ASSERT_EQ(tab->GetSolucao()->GetEspacosDiscEx().size(), 1u);
    msg->erros.clear();

    Grupo("G2", {{"7A", "MAT"}});
    espaco(2, "9Z", "MAT");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        tab->VerificaGrupos(1);
        tab->VerificaEspacamentos(1);
        EXPECT_EQ(G1()->GetNumMembros(), 2);
        EXPECT_EQ(D("7A", "POR")->GetGrupo(), G1());
        GrupoDisc* g2 = tab->GetGrupoDiscPorNome(QStringLiteral("G2"));
        ASSERT_NE(g2, nullptr);
        EXPECT_EQ(g2->GetMembros(), std::vector<DiscAtrib*>{D("7A", "MAT")});
        EXPECT_EQ(tab->GetSolucao()->GetGrupos().size(), 2u);
        EXPECT_EQ(tab->GetSolucao()->GetEspacosDiscEx().size(), 1u);
        ASSERT_EQ(msg->erros.size(), 1);
        EXPECT_EQ(msg->erros.front().trimmed(),
                  QStringLiteral("Turma inexistente: '9Z' em espaçamento de disciplinas."));
    }
}

// The teacher check of a loaded solution reports a teacher in two classes at one hour, and not
// the lessons of one group.
TEST_F(GrupoTest, OChequeDeDocentesReportaODocenteEmDuasTurmasDeUmaVez) {
    Atribuicao(QStringLiteral("7B"), QStringLiteral("MAT"), {1});
    Lecciona("7B", "MAT", 1);
    AbreComGrupo();
    Coloca("7A", "POR", 1, 1);
    Coloca("7B", "POR", 1, 1);
    tab->VerificaProfessores(tab->GetSolucao(), 1);
    EXPECT_TRUE(msg->erros.isEmpty());

    Coloca("7A", "MAT", 2, 1);
    Coloca("7B", "MAT", 2, 1);
    tab->VerificaProfessores(tab->GetSolucao(), 1);
    ASSERT_EQ(msg->erros.size(), 1);
    EXPECT_TRUE(msg->erros.front().startsWith(QStringLiteral("Aulas sobrepostas: ")));
    EXPECT_TRUE(msg->erros.front().trimmed().endsWith(QStringLiteral(", dia 2, hora 1.")))
        << msg->erros.front().toStdString();
}

// An assignment that a class's edit takes out of its group ("Não" to the group question) leaves
// it in memory at once and in AgrupamentoDisciplinas only with the class's save; the undo and the
// class put back give it its stored group again and write nothing. Each command x each way out.
class SaidaDoGrupoTest;

struct SSaidaDoGrupo {
    const char* nome;
    std::function<void(SaidaDoGrupoTest&)> edita;
};
struct SFimDaSaida {
    const char* nome;
    std::function<void(SaidaDoGrupoTest&, const GrelhaSemanal& copia)> fim;
    // Whether 7A's POR ends out of G1, in memory and in the database.
    bool fora;
};

class SaidaDoGrupoTest : public GrupoTest,
                         public ::testing::WithParamInterface<std::tuple<SSaidaDoGrupo, SFimDaSaida>> {
public:
    TabHora* Tab() const { return tab.get(); }
    TurmaHorario* T7A() const { return T("7A"); }
    void Responde(int resposta) { msg->resposta = resposta; }
    bool Grava() { return tab->GravaHorarioTurma(T("7A"), tab->GetEpoca()); }
    void Anula() { frame.AnulaTudo(); }
};

const SSaidaDoGrupo Saidas[] = {
    {"ColocadaSozinha",
     [](SaidaDoGrupoTest& t) {
         t.Responde(IDNO);
         EXPECT_EQ(t.Tab()->GetGrupoDisciplina(nullptr, t.T7A(), Por, 2, 4, 1), 1);
     }},
    {"ApagadaSozinha",
     [](SaidaDoGrupoTest& t) {
         t.Responde(IDNO);
         EXPECT_TRUE(t.Tab()->ApagaAulas(nullptr, t.T7A(), 1, 2, 1, true, false));
     }},
};

const SFimDaSaida Fins[] = {
    {"Grava", [](SaidaDoGrupoTest& t, const GrelhaSemanal&) { EXPECT_TRUE(t.Grava()); }, true},
    {"Anula", [](SaidaDoGrupoTest& t, const GrelhaSemanal&) { t.Anula(); }, false},
    {"Repoe",
     [](SaidaDoGrupoTest& t, const GrelhaSemanal& copia) {
         EXPECT_EQ(t.Tab()->RepoeHorarioTurma(t.T7A(), copia), QString());
     },
     false},
    {"AnulaEGrava",
     [](SaidaDoGrupoTest& t, const GrelhaSemanal&) {
         t.Anula();
         EXPECT_TRUE(t.Grava());
     },
     false},
    // The stored lessons read again (before a run): the edits are gone, their groups too.
    {"RecarregaEGrava",
     [](SaidaDoGrupoTest& t, const GrelhaSemanal&) {
         t.Tab()->RecarregaAulas();
         EXPECT_TRUE(t.Grava());
     },
     false},
    // The undo of an edit whose row a save has written: the row comes back with the next save.
    {"GravaAnulaEGrava",
     [](SaidaDoGrupoTest& t, const GrelhaSemanal&) {
         EXPECT_TRUE(t.Grava());
         t.Anula();
         EXPECT_TRUE(t.Tab()->TemGruposPorGravar(t.T7A()));
         EXPECT_TRUE(t.Grava());
     },
     false},
};

TEST_P(SaidaDoGrupoTest, AAtribuicaoSaiDoGrupoNaBaseSoComAGravacaoDaTurma) {
    const auto& [saida, fim] = GetParam();
    AbreComGrupo();
    Coloca("7A", "POR", 1, 2, 1, "S1");
    Coloca("7B", "POR", 1, 2, 1, "S2");
    for (const char* turma : {"7A", "7B"})
        ASSERT_TRUE(tab->GravaHorarioTurma(T(turma), tab->GetEpoca()));
    const GrelhaSemanal copia(*T("7A")->GetGrelha());

    saida.edita(*this);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), nullptr);
    EXPECT_EQ(LinhasGrupo("7A"), 1);
    // The groups checked again (a class window opening in the networked mode): it stays out.
    tab->VerificaGrupos(1);
    EXPECT_EQ(D("7A", "POR")->GetGrupo(), nullptr);

    fim.fim(*this, copia);
    EXPECT_EQ(D("7A", "POR")->GetGrupo() == nullptr, fim.fora);
    EXPECT_EQ(LinhasGrupo("7A"), fim.fora ? 0 : 1);
    EXPECT_EQ(LinhasGrupo("7B"), 1);
    EXPECT_FALSE(tab->TemGruposPorGravar(T("7A")));
    ASSERT_NE(G1(), nullptr);
    EXPECT_EQ(G1()->GetNumMembros(), fim.fora ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Grupos, SaidaDoGrupoTest,
                         ::testing::Combine(::testing::ValuesIn(Saidas), ::testing::ValuesIn(Fins)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
                         });

// The class's save writes the group rows its edit changed with its cells, under the same check:
// 7A's POR deleted at day 1 hour 2 and taken out of G1, then another program commits before the
// save. What it changed elsewhere stays unasked; a change of the cell or of the membership itself
// is written over only on "Sim", and "Não" writes neither the cells nor the group row, which
// stays to be saved.
TEST_F(GrupoTest, OsGruposDaGravacaoDaTurmaPassamPelaVerificacaoDoOutroPrograma) {
    struct SCaso {
        const char* nome;
        const char* outro;
        int resposta;
        bool pergunta;
        bool gravada;
        // 7A's groups as stored after the save.
        const char* grupos;
        // A query of what the other program committed that must count one row.
        const char* doOutro;
    };
    const SCaso casos[] = {
        {"NoutraTurma",
         "INSERT INTO ProibicaoTurmas (NumEpoca, Turma, Dia, Hora, TipoHora) VALUES (1, '7B', 5, 5, 0)", IDNO,
         false, true, "", "SELECT COUNT(*) FROM ProibicaoTurmas WHERE Turma='7B'"},
        {"MesmaCelula_Nao", "UPDATE Aulas SET Sala='S2' WHERE Turma='7A'", IDNO, true, false, "G1",
         "SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Sala='S2'"},
        {"MesmaCelula_Sim", "UPDATE Aulas SET Sala='S2' WHERE Turma='7A'", IDYES, true, true, "", nullptr},
        {"MesmoGrupo_Nao", "UPDATE AgrupamentoDisciplinas SET NomeGrupo='G2' WHERE Turma='7A'", IDNO, true,
         false, "G2", nullptr},
        {"MesmoGrupo_Sim", "UPDATE AgrupamentoDisciplinas SET NomeGrupo='G2' WHERE Turma='7A'", IDYES, true,
         true, "", nullptr},
        // The same change on both sides is no conflict.
        {"AMesmaSaida", "DELETE FROM AgrupamentoDisciplinas WHERE Turma='7A'", IDNO, false, true, "",
         nullptr},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec("DELETE FROM Aulas");
        Exec("DELETE FROM ProibicaoTurmas");
        Exec("DELETE FROM AgrupamentoDisciplinas");
        Linha("Aulas", "NumEpoca Turma Dia Hora Disciplina TipoAula NumTurno Fixa Sala",
              {1, "7A", 1, 2, "POR", "Teo", 0, 0, "S1"});
        AbreComGrupo();
        msg->resposta = IDNO;
        ASSERT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false));
        ASSERT_EQ(D("7A", "POR")->GetGrupo(), nullptr);
        Exec(caso.outro);
        msg->perguntas.clear();
        msg->resposta = caso.resposta;

        EXPECT_EQ(tab->GravaHorarioTurma(T("7A"), tab->GetEpoca()), caso.gravada);
        ASSERT_EQ(msg->perguntas.size(), caso.pergunta ? 1 : 0)
            << msg->perguntas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar("SELECT COALESCE(GROUP_CONCAT(NomeGrupo), '') FROM AgrupamentoDisciplinas WHERE "
                         "Turma='7A'")
                      .toString(),
                  QString::fromUtf8(caso.grupos));
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'").toInt(), caso.gravada ? 0 : 1);
        if (caso.doOutro) {
            EXPECT_EQ(Scalar(QString::fromUtf8(caso.doOutro)).toInt(), 1);
        }
        if (QString::fromUtf8(caso.nome).startsWith(QStringLiteral("MesmoGrupo"))) {
            EXPECT_TRUE(msg->perguntas.value(0).contains(QStringLiteral("Turma 7A, POR (T): grupo")))
                << msg->perguntas.value(0).toStdString();
        }
        // Memory keeps the assignment out of its group, to be saved while the save has not been.
        EXPECT_EQ(D("7A", "POR")->GetGrupo(), nullptr);
        EXPECT_EQ(tab->TemGruposPorGravar(T("7A")), !caso.gravada);
        tab.reset();
    }
}

} // namespace
