// Lessons inserted by hand in a class window: the span, the rules asked in order, the overlaps
// and the room, with the record that takes it back.
#include "OperacoesFixture.h"

#include "store/cmd/CmdApagarAulaSimplesTurma.h"
#include "store/cmd/CmdInserirAulaTurma.h"

#include <functional>

namespace {

using P = ParamOptimizacao;
// A subject is passed to GetGrupoDisciplina as this label, and the error for an unknown one echoes
// it back, as "FIS (T)" does below.
const QString PorT = QStringLiteral("POR (T)");

class InsercaoTest : public OperacoesFixture {};

TEST_F(InsercaoTest, SelecaoSobreUmIntervaloColocaNasHorasLectivasDeTodasAsGrelhas) {
    // Row changes like this one come before AbreStore, so hour 3 is already a non-teaching hour
    // when the store opens.
    Exec("UPDATE Horas SET TipoHora=0 WHERE Hora=3");
    AbreStore();
    DiscAtrib* por = D("7A", "POR");
    ASSERT_EQ(por->GetTemposPorColocar(), 2);

    // The span covers hours 2, 3 and 4. Hour 3 is skipped rather than ending the run, so the two
    // missing units land in hours 2 and 4.
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 3), 1);

    const std::vector<int> esperadas{2, 4};
    EXPECT_EQ(Ocupadas(T("7A"), 1), esperadas);
    EXPECT_EQ(Ocupadas(por, 1), esperadas);
    EXPECT_EQ(Ocupadas(P(2), 1), esperadas);
    // The insertion picks the room itself, so the test reads it from the cell and stops here if
    // there is none, because the name is used again after the undo.
    const QString sala = SalaDaCelula("7A", 1, 2);
    ASSERT_FALSE(sala.isEmpty());
    EXPECT_EQ(Ocupadas(S(qPrintable(sala)), 1), esperadas);
    EXPECT_EQ(por->GetColocadas(), 2);
    EXPECT_TRUE(msg->eventos.isEmpty());
    // Both cells belong to a single record, which is why one Anula further down must empty hours 2
    // and 4 for the class, the subject, the teacher and the room together.
    ASSERT_EQ(frame.registos.size(), 1u);
    ASSERT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 1);

    frame.Anula();
    EXPECT_TRUE(Ocupadas(T("7A"), 1).empty());
    EXPECT_TRUE(Ocupadas(por, 1).empty());
    EXPECT_TRUE(Ocupadas(P(2), 1).empty());
    EXPECT_TRUE(Ocupadas(S(qPrintable(sala)), 1).empty());
    EXPECT_EQ(por->GetColocadas(), 0);
}

TEST_F(InsercaoTest, IntervaloNoFimDaSelecaoNaoColocaMaisDoQueAsUnidadesEmFalta) {
    // The non-teaching hour is the last one of the span tried below, which covers hours 2 to 5.
    Exec("UPDATE Horas SET TipoHora=0 WHERE Hora=5");
    AbreStore();
    // One of POR's two units goes to day 2, so the four-hour span has a single unit left to place
    // and must stop after hour 2.
    Coloca("7A", "POR", 2, 1);
    ASSERT_EQ(D("7A", "POR")->GetTemposPorColocar(), 1);
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 4), 1);
    EXPECT_EQ(Ocupadas(T("7A"), 1), std::vector<int>{2});
    EXPECT_EQ(D("7A", "POR")->GetTemposPorColocar(), 0);
}

TEST_F(InsercaoTest, SemUnidadesPorColocarNadaAconteceMesmoConsolidada) {
    AbreStore();
    // Two hours on day 2 use up both of POR's units. The forbidden hour set below would otherwise
    // raise a question, so silence shows that the check for missing units comes before the rules.
    Coloca("7A", "POR", 2, 1, 2);
    Peso(P::PesoTurmaTemposProib);
    T("7A")->SetProibicao(1, 2);
    // The consolidated flag changes nothing here: with no units left the call returns 0 before the
    // consolidated error could be shown.
    for (int consolidada : {0, 1}) {
        tab->GetEpoca()->SetConsolidada(consolidada);
        EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 0);
    }
    EXPECT_TRUE(msg->eventos.isEmpty());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(InsercaoTest, EpocaConsolidadaRecusaComUnidadesPorColocar) {
    AbreStore();
    // Unlike the test above, POR still has units to place, so the same flag now produces an error.
    // The call returns 0, no cell is filled and no record is left.
    tab->GetEpoca()->SetConsolidada(1);
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 0);
    EXPECT_EQ(msg->erros, QStringList{QStringLiteral("Impossivel inserir aulas.  Época Consolidada. ")});
    EXPECT_TRUE(Ocupadas(T("7A"), 1).empty());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(InsercaoTest, DisciplinaDesconhecidaOuJaNaCelula) {
    AbreStore();
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), QStringLiteral("FIS (T)"), 1, 2, 1), 0);
    EXPECT_EQ(msg->erros, QStringList{QStringLiteral("Disciplina não foi encontrada:  FIS (T) ")});
    // One POR unit is still missing after this, so the refusal below comes from the span 2 to 3
    // touching a cell that already holds POR, not from a lack of units.
    Coloca("7A", "POR", 1, 3);
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 2), 0);
    // The size is still 1 because the second refusal is silent. The whole span is turned down,
    // even though hour 2 was free.
    EXPECT_EQ(msg->erros.size(), 1);
}

TEST_F(InsercaoTest, LimiteDiarioComTemposHoraUmEMeio) {
    AbreStore();
    tab->GetEpoca()->SetTempos_Hora(1.5);
    Peso(P::PesoTurmaMaxAulasDia);
    tab->GetParametros().NumTurmaMaxHorasDia = 3;
    // Three units are already in the day. With a limit of 3 × 1.5 = 4.5, the unit at hour 4 makes
    // four and fits, while the one at hour 5 makes five and goes over.
    Coloca("7A", "MAT", 1, 1, 3);
    const QString mat = QStringLiteral("MAT (T)");
    // 3 hours of 1.5 units: 4 units a day.
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), mat, 1, 4, 1), 1);
    EXPECT_TRUE(msg->perguntas.isEmpty());
    // The call asks and still returns 1, because msg's default answer lets the insertion go on.
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), mat, 1, 5, 1), 1);
    EXPECT_EQ(msg->perguntas,
              QStringList{QStringLiteral(
                  "Vai ultrapassar o nº máximo de horas por dia na turma.\nQuer continuar ?")});
}

// ---- One row per rule ------------------------------------------------------------------------

class RegraTest;

// One row of the rule table. Every row is tried with the same insertion, POR into 7A at day 1,
// hour 2, for one hour, so its state has to be built around that cell.
struct CasoRegra {
    const char* nome;
    // Selects which weight Peso sets. It is not the weight itself: the tests supply that, as 10 or
    // 9.
    int peso;
    int ParamOptimizacao::*limite; // null: the rule has none
    // Written through limite by Prepara, and ignored when limite is null. It is chosen so that the
    // row's state breaks the rule: with 1 hour a day, MAT at hour 5 plus POR at hour 2 makes two.
    int valorLimite;
    // The question asked; null for the teacher overlap (its choice dialog).
    const char* pergunta;
    // May be null, since Prepara tests it before calling.
    std::function<void(RegraTest&)> antes;  // rows written before the store opens
    // Must be callable, because Prepara calls it without a test and an empty std::function throws.
    // A rule that needs no extra state passes an empty lambda, as DocenteMinimoSeguidas does.
    std::function<void(RegraTest&)> depois; // the state in memory
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the bytes of the struct.
void PrintTo(const CasoRegra& caso, std::ostream* os) {
    *os << caso.nome;
}

// Runs each row of CasosRegra against one insertion. The using declarations make fixture members
// public, because the table's lambdas and Espacamento are not members and reach them through a
// RegraTest reference.
class RegraTest : public OperacoesFixture, public ::testing::WithParamInterface<CasoRegra> {
public:
    using OperacoesFixture::Coloca;
    using OperacoesFixture::D;
    using OperacoesFixture::Linha;
    using OperacoesFixture::P;
    using OperacoesFixture::S;
    using OperacoesFixture::T;
    using OperacoesFixture::Turma7B;

    // Opens the store with the row's state, its rule at the given weight and limit.
    void Prepara(int peso, int limite) {
        // The order matters: antes writes rows that the store must find when it opens, while
        // depois changes objects that exist only once AbreStore has run.
        const CasoRegra& caso = GetParam();
        if (caso.antes)
            caso.antes(*this);
        AbreStore();
        caso.depois(*this);
        Peso(caso.peso, peso);
        // Rows without a limit leave the parameters alone. Going through a null member pointer
        // would be undefined behaviour.
        if (caso.limite)
            tab->GetParametros().*caso.limite = limite;
        // Choice 2 in the overlap dialog goes on and shares the hour. Of these rows only
        // DocenteSobreposto opens that dialog, and the others answer through msg->resposta.
        msg->escolha = 2;
    }
    int Insere() { return tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1); }
};

// Puts MAT and POR of 7A in the same spacing group with EspacoHoras at 1. MAT at hour 3 then sits
// right beside POR at hour 2, with no hour between them.
void Espacamento(RegraTest& t) {
    for (const char* disc : {"MAT", "POR"})
        t.Linha("EspacamentoDisciplinasEx",
                "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
                "MesmaDisciplina",
                {1, 1, "7A", disc, "Teo", 0, 0, 1, 0, 0, 0});
}

// Each row raises the weight of its own rule only, so the state may break others without adding
// questions. For example, MAT at hour 1 next to POR at hour 2 makes a run of two against a limit
// of 1, and a lone POR hour is a run of one against a minimum of 2.
const CasoRegra CasosRegra[] = {
    {"TurmaProibida", P::PesoTurmaTemposProib, nullptr, 0, "Hora(s) proibida(s) da turma.\nQuer continuar ?",
     nullptr, [](RegraTest& t) { t.T("7A")->SetProibicao(1, 2); }},
    {"TurmaHorasDia", P::PesoTurmaMaxAulasDia, &ParamOptimizacao::NumTurmaMaxHorasDia, 1,
     "Vai ultrapassar o nº máximo de horas por dia na turma.\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "MAT", 1, 5); }},
    {"TurmaSobreposta", P::PesoTurmaAulasSobrepostas, nullptr, 0, "Apagar aula(s) já inserida(s) ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "MAT", 1, 2); }},
    {"TurmaHorasSeguidas", P::PesoTurmaMaxAulasSeguidas, &ParamOptimizacao::NumTurmaMaxHorasSeguidas, 1,
     "Vai ultrapassar o nº máximo de horas seguidas por dia na turma.\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "MAT", 1, 1); }},
    {"TurmaAlmoco", P::PesoTurmaAlmoco, nullptr, 0,
     "Vai ultrapassar o nº mínimo de horas definidas para o período de almoço na turma.\nQuer continuar ?",
     nullptr, [](RegraTest& t) { t.T("7A")->SetAlmoco(2, 2, 1); }},
    {"DisciplinaOpcao", P::PesoTurmaDiscOpcao, nullptr, 0,
     "A disciplina seleccionada é uma disciplina de opção.\nA(s) hora(s) em que esta disciplina vai ser "
     "colocada não estão correctas.\nQuer continuar ?",
     nullptr,
     [](RegraTest& t) {
         // As an option subject, POR is questioned when it falls between other lessons. MAT at
         // hours 1 and 3 encloses hour 2.
         t.D("7A", "POR")->SetOpcao(true);
         t.Coloca("7A", "MAT", 1, 1);
         t.Coloca("7A", "MAT", 1, 3);
     }},
    {"DisciplinaProibida", P::PesoDiscTemposProib, nullptr, 0,
     "Hora(s) proibida(s) da disciplina.\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.D("7A", "POR")->SetProibicao(1, 2); }},
    {"MesmaDisciplinaNoDia", P::PesoDiscAulasMesmaDisc, nullptr, 0,
     "Já existe aulas da mesma disciplina neste dia.\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "POR", 1, 5); }},
    {"Espacamento", P::PesoDiscEspacoAulas, nullptr, 0,
     "Está a violar o critério de espaçamento entre disciplinas.\nQuer continuar ?", Espacamento,
     [](RegraTest& t) { t.Coloca("7A", "MAT", 1, 3); }},
    {"DocenteProibido", P::PesoDocTemposProib, nullptr, 0,
     "Hora(s) proibida(s) do(s) docente(s).\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.P(2)->SetProibicao(1, 2); }},
    {"DocenteHorasDia", P::PesoDocMaxAulasDia, &ParamOptimizacao::NumDocMaxHorasDia, 1,
     "Vai ultrapassar o nº máximo de horas por dia no(s) docente(s).\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "POR", 1, 5); }},
    {"DocenteHorasSeguidas", P::PesoDocMaxAulasSeguidas, &ParamOptimizacao::NumDocMaxHorasSeguidas, 1,
     "Vai ultrapassar o nº máximo de horas seguidas por dia no(s) docente(s).\nQuer continuar ?", nullptr,
     [](RegraTest& t) { t.Coloca("7A", "POR", 1, 3); }},
    {"DocenteSobreposto", P::PesoDocAulasSobrepostas, nullptr, 0, nullptr, [](RegraTest& t) { t.Turma7B(); },
     [](RegraTest& t) { t.Coloca("7B", "POR", 1, 2); }},
    {"DocenteAlmoco", P::PesoDocAlmoco, nullptr, 0,
     "Vai ultrapassar o nº mínimo de horas definidas para o período de almoço no(s) docente(s).\nQuer "
     "continuar ?",
     nullptr, [](RegraTest& t) { t.P(2)->SetAlmoco(2, 2, 1); }},
    {"DocenteMinimoSeguidas", P::PesoDocMinAulasSeguidas, &ParamOptimizacao::NumDocMinHorasSeguidas, 2,
     "O nº mínimo de horas seguidas por dia no(s) docente(s) não vai ser atingido.\nQuer continuar ?",
     nullptr, [](RegraTest&) {}},
};

TEST_P(RegraTest, PesoObrigatorioPerguntaOTextoDoPasso) {
    // Weight 10 makes a rule ask before it is broken, and 9 in the next test does not.
    Prepara(10, GetParam().valorLimite);
    EXPECT_EQ(Insere(), 1);
    if (GetParam().pergunta) {
        // Comparing the whole list also proves that no other rule asked anything.
        EXPECT_EQ(msg->perguntas, QStringList{QString::fromUtf8(GetParam().pergunta)});
        EXPECT_TRUE(msg->dialogos.empty());
    } else {
        EXPECT_TRUE(msg->perguntas.isEmpty());
        // The teacher overlap opens a dialog instead of a question. With a single clashing lesson
        // it comes in the variant that also offers to share.
        EXPECT_EQ(msg->dialogos, std::vector<int>{OverlapSobrepor});
    }
    EXPECT_TRUE(T("7A")->IsOcupada(1, 2));
}

TEST_P(RegraTest, PesoNoveNaoPergunta) {
    // The state still breaks the rule. Only the weight differs from the test above, so this pins
    // the threshold between 9 and 10.
    Prepara(9, GetParam().valorLimite);
    EXPECT_EQ(Insere(), 1);
    // The eventos list logs questions, dialogs and errors alike, so this one check covers the
    // dialog row too.
    EXPECT_TRUE(msg->eventos.isEmpty());
}

TEST_P(RegraTest, NaoRecusaENadaFicaColocado) {
    Prepara(10, GetParam().valorLimite);
    // Cancel is used rather than No because No to the class overlap question means sharing the
    // cell, which would go on. For the other questions Cancel refuses as well.
    msg->resposta = IDCANCEL;
    // Refuses in the overlap dialog, for the row that has no question.
    msg->escolha = 0;
    // Some rows place POR beforehand, MesmaDisciplinaNoDia for one, so the count is compared with
    // its value before the insertion and not with zero.
    const int antes = D("7A", "POR")->GetColocadas();
    EXPECT_EQ(Insere(), 0);
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), antes);
    EXPECT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 0);
}

// The row's nome becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Regras, RegraTest, ::testing::ValuesIn(CasosRegra),
                         [](const auto& info) { return std::string(info.param.nome); });

// The rules with an hour limit: a limit of 0 switches them off even at weight 10.
class RegraLimiteTest : public RegraTest {};

// Picks its rows from CasosRegra by their limite pointer, so a new rule with a limit joins this
// suite without a second list to maintain.
std::vector<CasoRegra> CasosComLimite() {
    std::vector<CasoRegra> casos;
    for (const CasoRegra& caso : CasosRegra) {
        if (caso.limite)
            casos.push_back(caso);
    }
    return casos;
}

TEST_P(RegraLimiteTest, LimiteZeroNaoPergunta) {
    // The row's own state is still set up, and it would raise the question at valorLimite. Only
    // the limit changes.
    Prepara(10, 0);
    EXPECT_EQ(Insere(), 1);
    EXPECT_TRUE(msg->eventos.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Regras, RegraLimiteTest, ::testing::ValuesIn(CasosComLimite()),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(InsercaoTest, SemSalaLivrePerguntaComPesoUmECalaComZero) {
    AbreStore();
    // Both rooms are closed at the two hours used below, which leaves none for the insertion to
    // choose.
    for (const char* sala : {"S1", "S2"}) {
        S(sala)->SetProibicao(1, 2);
        S(sala)->SetProibicao(1, 3);
    }
    // Weight 1 is enough for this rule to ask, unlike the rules in the table, which stay silent
    // even at 9.
    Peso(P::PesoTurmaAulasSemSala, 1);
    msg->resposta = IDNO;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 0);
    EXPECT_EQ(msg->perguntas, QStringList{QStringLiteral("Não há sala livre.\nQuer continuar ?")});
    EXPECT_FALSE(T("7A")->IsOcupada(1, 2));

    msg->resposta = IDYES;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_TRUE(T("7A")->IsOcupada(1, 2));
    // Accepting places the lesson without a room, so the cell is occupied but its room name is
    // empty.
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QString());

    // Weight 0 removes the question, not the outcome: POR's second unit is still placed at hour 3
    // with no room.
    Peso(P::PesoTurmaAulasSemSala, 0);
    // The list keeps growing across calls, so the two earlier questions have to go before checking
    // that none is added.
    msg->perguntas.clear();
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 3, 1), 1);
    EXPECT_TRUE(msg->perguntas.isEmpty());
    EXPECT_EQ(SalaDaCelula("7A", 1, 3), QString());
}

TEST_F(InsercaoTest, SalaPreferidaLivreTemPrecedencia) {
    AbreStore();
    D("7A", "POR")->SetSalaPreferencial(S("S2"));
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S2"));
    // With the preferred room closed at hour 3, the insertion falls back to S1 without refusing.
    S("S2")->SetProibicao(1, 3);
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 3, 1), 1);
    EXPECT_EQ(SalaDaCelula("7A", 1, 3), QStringLiteral("S1"));
}

// ---- Every rule broken at once -------------------------------------------------------------

class TodasAsRegrasTest : public OperacoesFixture {
protected:
    // Every rule of a single insertion but the class's forbidden hours (which an occupied run
    // never asks) breaks when POR goes into 7A at day 1, hour 2.
    void Prepara() {
        // Prepara runs once per refused step in the loop below, so it drops the previous store and
        // its records and rebuilds the state from the rows SetUp wrote.
        tab.reset();
        frame.registos.clear();
        AbreStore();
        TodasAsRegrasObrigatorias();
        // Fills hours 1 to 3, so hour 2 is taken, which brings the overlap question, and lies
        // inside the class's day, which breaks the option rule.
        Coloca("7A", "MAT", 1, 1, 3);
        // Puts POR in the day already and uses one of its two units. The remaining one is the unit
        // the tests try to insert.
        Coloca("7A", "POR", 1, 4);
        // Teacher 3 has both this lesson and POR in 7A, so it clashes with the insertion at hour 2
        // and opens the overlap dialog.
        Coloca("7B", "MAT", 1, 2);
        Coloca("7B", "POR", 1, 3);
        T("7A")->SetAlmoco(2, 2, 1);
        D("7A", "POR")->SetOpcao(true);
        D("7A", "POR")->SetProibicao(1, 2);
        P(2)->SetProibicao(1, 2);
        P(2)->SetAlmoco(2, 2, 1);
        // With both rooms closed at hour 2, the missing room becomes the last question.
        S("S1")->SetProibicao(1, 2);
        S("S2")->SetProibicao(1, 2);
        // Entries from an earlier pass would otherwise precede the ones compared with ordem.
        msg->eventos.clear();
        msg->perguntas.clear();
    }
    void SetUp() override {
        OperacoesFixture::SetUp();
        // The added teacher is given both POR in 7A and MAT in 7B, which ties the two classes
        // together for the overlap at hour 2.
        Docente(3, "CD", "Carla Dias");
        Lecciona("7A", "POR", 3);
        Turma7B();
        Atribuicao("7B", "MAT", {1});
        Lecciona("7B", "MAT", 3);
        for (const char* disc : {"MAT", "POR"})
            Linha("EspacamentoDisciplinasEx",
                  "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
                  "MesmaDisciplina",
                  {1, 1, "7A", disc, "Teo", 0, 0, 1, 0, 0, 0});
    }

    // The expected log, in the order the rules are asked. A "?" marks a question, and the "#"
    // entry is the teacher overlap dialog.
    const QStringList ordem{
        QStringLiteral("? Vai ultrapassar o nº máximo de horas por dia na turma.\nQuer continuar ?"),
        QStringLiteral("? Apagar aula(s) já inserida(s) ?"),
        QStringLiteral("? Vai ultrapassar o nº máximo de horas seguidas por dia na turma.\nQuer continuar ?"),
        QStringLiteral("? Vai ultrapassar o nº mínimo de horas definidas para o período de almoço na "
                       "turma.\nQuer continuar ?"),
        QStringLiteral("? A disciplina seleccionada é uma disciplina de opção.\nA(s) hora(s) em que esta "
                       "disciplina vai ser colocada não estão correctas.\nQuer continuar ?"),
        QStringLiteral("? Hora(s) proibida(s) da disciplina.\nQuer continuar ?"),
        QStringLiteral("? Já existe aulas da mesma disciplina neste dia.\nQuer continuar ?"),
        QStringLiteral("? Está a violar o critério de espaçamento entre disciplinas.\nQuer continuar ?"),
        QStringLiteral("? Hora(s) proibida(s) do(s) docente(s).\nQuer continuar ?"),
        QStringLiteral("? Vai ultrapassar o nº máximo de horas por dia no(s) docente(s).\nQuer continuar ?"),
        QStringLiteral(
            "? Vai ultrapassar o nº máximo de horas seguidas por dia no(s) docente(s).\nQuer continuar ?"),
        QStringLiteral("#147"),
        QStringLiteral("? Vai ultrapassar o nº mínimo de horas definidas para o período de almoço no(s) "
                       "docente(s).\nQuer continuar ?"),
        QStringLiteral("? O nº mínimo de horas seguidas por dia no(s) docente(s) não vai ser atingido.\nQuer "
                       "continuar ?"),
        QStringLiteral("? Não há sala livre.\nQuer continuar ?"),
    };
    // Positions in ordem of the two steps that are not plain yes or no questions. They must move
    // with the list if an entry is added before them.
    static constexpr int Sobreposicao = 1;
    static constexpr int Dialogo = 11;
};

TEST_F(TodasAsRegrasTest, PerguntaPelaOrdemEPartilhaACelula) {
    Prepara();
    // Queued answers are used first, in order: Yes to the daily limit, then No to the class
    // overlap, which shares the cell. Later questions fall back to the default answer, which goes
    // on.
    msg->respostas = {IDYES, IDNO};
    msg->escolha = 2;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_EQ(msg->eventos, ordem);
    // MAT stays in the cell beside the new POR, because nothing was deleted.
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR,MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QString());
}

TEST_F(TodasAsRegrasTest, UmNaoEmQualquerPassoNaoColocaNada) {
    // Step k is the one refused. The steps before it get the answer that goes on, so each pass
    // reaches exactly one step further than the last.
    for (int k = 0; k < ordem.size(); ++k) {
        SCOPED_TRACE(ordem[k].toStdString());
        Prepara();
        // Both queues are emptied so that no answer from the previous pass can shift the ones
        // queued here.
        msg->respostas.clear();
        msg->escolhas.clear();
        for (int i = 0; i < k; ++i) {
            // The dialog takes its reply from escolhas and the questions from respostas. For k =
            // 12 that gives eleven replies that go on, one choice of 2, and then a No.
            if (i == Dialogo)
                msg->escolhas.push_back(2);
            else
                msg->respostas.push_back(i == Sobreposicao ? IDNO : IDYES);
        }
        // The refusal depends on the step: choice 0 in the dialog, Cancel for the class overlap,
        // where No would share, and No elsewhere.
        if (k == Dialogo)
            msg->escolhas.push_back(0);
        else
            msg->respostas.push_back(k == Sobreposicao ? IDCANCEL : IDNO);

        EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 0);
        // A refusal ends the sequence, so the log holds the steps up to and including k and none
        // after it.
        EXPECT_EQ(msg->eventos, ordem.mid(0, k + 1));
        EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
        // The one placed unit is the POR that Prepara put at hour 4.
        EXPECT_EQ(D("7A", "POR")->GetColocadas(), 1);
        EXPECT_TRUE(frame.registos.empty());
    }
}

// ---- Overlaps ----------------------------------------------------------------------------------

class SobreposicaoTest : public OperacoesFixture {
protected:
    void SetUp() override {
        OperacoesFixture::SetUp();
        Turma7B();
    }
};

TEST_F(SobreposicaoTest, TurmaProibidaEOcupadaPerguntaSoASobreposicaoENaoPartilha) {
    AbreStore();
    Peso(P::PesoTurmaTemposProib);
    Peso(P::PesoTurmaAulasSobrepostas);
    // The cell is both forbidden and occupied, with both rules at work, yet only the overlap is
    // asked about.
    T("7A")->SetProibicao(1, 2);
    Coloca("7A", "MAT", 1, 2, 1, "S1");
    msg->resposta = IDNO;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_EQ(msg->perguntas, QStringList{QStringLiteral("Apagar aula(s) já inserida(s) ?")});
    // Three buttons are needed because there are three outcomes: Yes deletes the lessons, No
    // shares the cell, and Cancel gives up.
    EXPECT_EQ(msg->botoes, std::vector<int>{MB_YESNOCANCEL});
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR,MAT"));
}

TEST_F(SobreposicaoTest, SimDepoisNaoPoeDeVoltaOQueApagou) {
    AbreStore();
    Peso(P::PesoTurmaAulasSobrepostas);
    Peso(P::PesoDiscAulasMesmaDisc);
    // The lesson takes hours 2 and 3 while the insertion covers only hour 2, so both hours are
    // checked afterwards.
    Coloca("7A", "MAT", 1, 2, 2, "S1");
    Coloca("7A", "POR", 1, 5);
    DiscAtrib* mat = D("7A", "MAT");
    const int colocadas = mat->GetColocadas();
    // Yes agrees to delete MAT, then No refuses at the same-subject rule raised by POR at hour 5.
    // The deletion has to be taken back whole: cells, room, teacher and count, with no record
    // left.
    msg->respostas = {IDYES, IDNO};

    EXPECT_EQ(tab->InsereAulas(nullptr, T("7A"), D("7A", "POR"), 1, 2, 1), 0);
    EXPECT_EQ(msg->perguntas.size(), 2);
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S1"));
    EXPECT_EQ(Celula("7A", 1, 3), QStringLiteral("MAT"));
    EXPECT_EQ(mat->GetColocadas(), colocadas);
    EXPECT_TRUE(S("S1")->IsOcupada(1, 2));
    EXPECT_TRUE(P(1)->IsOcupada(1, 2));
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(SobreposicaoTest, DocenteComUmaSoAulaOfereceSobreporNaSalaDessaAula) {
    AbreStore();
    Peso(P::PesoDocAulasSobrepostas);
    // The room is fixed at S2 so that the test can tell that the shared lesson takes over the room
    // of the one it clashes with.
    Coloca("7B", "POR", 1, 2, 1, "S2");
    msg->escolha = 2;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_EQ(msg->dialogos, std::vector<int>{OverlapSobrepor});
    ASSERT_EQ(msg->listas.size(), 1);
    EXPECT_EQ(msg->listas[0].size(), 1);
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S2"));
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
}

TEST_F(SobreposicaoTest, VariasAulasOuCelulaLivreNaCorridaOferecemSoApagar) {
    AbreStore();
    Peso(P::PesoDocAulasSobrepostas);
    Coloca("7B", "POR", 1, 2);
    // The span covers hours 2 and 3, but the clashing lesson is only at hour 2. With hour 3 free
    // there is nothing to share there, so the dialog offers only deletion, and the default choice
    // refuses.
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 2), 0);
    EXPECT_EQ(msg->dialogos, std::vector<int>{OverlapApagar});
}

TEST_F(SobreposicaoTest, ApagarComOutroUtilizadorNaTurmaNaoMudaNada) {
    AbreStore();
    Peso(P::PesoDocAulasSobrepostas);
    Coloca("7B", "POR", 1, 2);
    // Marks 7B as being edited by another user, which blocks deleting its lessons.
    frame.utilizadores[QStringLiteral("7B")] = {7};
    // Choice 3 deletes the clashing lessons. As that is blocked, the insertion into 7A is dropped
    // too, and both classes stay as they were.
    msg->escolha = 3;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 0);
    EXPECT_EQ(msg->avisos,
              QStringList{QStringLiteral("Impossivel apagar, turma 7B em edição por outro utilizador!")});
    EXPECT_EQ(msg->icones, std::vector<int>{NoticeExclamation});
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_TRUE(frame.registos.empty());
}

TEST_F(SobreposicaoTest, ApagarLevaAsAulasDosDocentesComRegistoQueAsRepoe) {
    AbreStore();
    Peso(P::PesoDocAulasSobrepostas);
    Coloca("7B", "POR", 1, 2, 1, "S2");
    msg->escolha = 3;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    EXPECT_EQ(Celula("7B", 1, 2), QString());
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    // The deletion and the insertion leave separate records, so undoing everything has to bring
    // back 7B's lesson with its room S2 as well as clear 7A.
    EXPECT_EQ(frame.Conta<CCmdApagarAulaSimplesTurma>(), 1);
    EXPECT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 1);
    frame.AnulaTudo();
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(Celula("7B", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(SalaDaCelula("7B", 1, 2), QStringLiteral("S2"));
}

TEST_F(SobreposicaoTest, OpcaoDesconhecidaMostraErroEContinua) {
    AbreStore();
    Peso(P::PesoDocAulasSobrepostas);
    Peso(P::PesoDocMinAulasSeguidas);
    // A lone hour falls short of 3, so this later rule must ask. Its question shows that the
    // sequence went on after the error.
    tab->GetParametros().NumDocMinHorasSeguidas = 3;
    Coloca("7B", "POR", 1, 2);
    // The dialog has no action for choice 1: the call logs an error but does not refuse, and POR
    // is placed.
    msg->escolha = 1;
    EXPECT_EQ(tab->GetGrupoDisciplina(nullptr, T("7A"), PorT, 1, 2, 1), 1);
    ASSERT_EQ(msg->eventos.size(), 3);
    EXPECT_EQ(msg->eventos[0], QStringLiteral("#147"));
    EXPECT_EQ(msg->eventos[1], QStringLiteral("E Opção Desconhecida  "));
    EXPECT_TRUE(msg->eventos[2].startsWith(QStringLiteral("? O nº mínimo de horas seguidas")));
}

} // namespace
