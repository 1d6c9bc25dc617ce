// Cell operations (tested before they change a cell) and the reverts of a window closed without
// saving.
#include "OperacoesFixture.h"

#include <algorithm>
#include <functional>

namespace {

class CelulasTest : public OperacoesFixture {
public:
    using OperacoesFixture::Coloca;
    using OperacoesFixture::D;
    using OperacoesFixture::P;
    using OperacoesFixture::S;
    using OperacoesFixture::T;
    std::unique_ptr<TabHora>& Tab() { return tab; }
};

struct CasoCelula {
    const char* nome;
    std::function<void(CelulasTest&)> antes;
    std::function<bool(CelulasTest&)> operacao;
    bool resultado;
    std::function<bool(CelulasTest&)> depois; // the cell as it must be afterwards
};

void Nada(CelulasTest&) {}

const CasoCelula Casos[] = {
    {"FixarCelulaVazia", Nada, [](CelulasTest& t) { return t.Tab()->FixaAula(1, 2, t.T("7A")); }, false,
     [](CelulasTest& t) { return !t.Tab()->IsAulaFixa(t.T("7A"), 1, 2) && !t.T("7A")->IsOcupada(1, 2); }},
    {"FixarAula", [](CelulasTest& t) { t.Coloca("7A", "MAT", 1, 2); },
     [](CelulasTest& t) { return t.Tab()->FixaAula(1, 2, t.T("7A")); }, true,
     [](CelulasTest& t) { return t.Tab()->IsAulaFixa(t.T("7A"), 1, 2); }},
    {"FixarAulaFixaDesfixa",
     [](CelulasTest& t) {
         t.Coloca("7A", "MAT", 1, 2);
         t.Tab()->FixaAula(1, 2, t.T("7A"));
     },
     [](CelulasTest& t) { return t.Tab()->FixaAula(1, 2, t.T("7A")); }, true,
     [](CelulasTest& t) { return !t.Tab()->IsAulaFixa(t.T("7A"), 1, 2); }},
    {"PreferenciaEmCelulaProibida", [](CelulasTest& t) { t.T("7A")->SetProibicao(1, 2); },
     [](CelulasTest& t) { return t.Tab()->MarcaEscolha(1, 2, 2, t.T("7A")); }, false,
     [](CelulasTest& t) { return t.T("7A")->GetEscolha(1, 2) == 0; }},
    {"PreferenciaForcadaEmCelulaProibida", [](CelulasTest& t) { t.T("7A")->SetProibicao(1, 2); },
     [](CelulasTest& t) { return t.Tab()->MarcaEscolha(1, 2, 2, t.T("7A"), true); }, true,
     [](CelulasTest& t) { return t.T("7A")->GetEscolha(1, 2) == 2; }},
    {"PreferenciaEmCelulaOcupada", [](CelulasTest& t) { t.Coloca("7A", "MAT", 1, 2); },
     [](CelulasTest& t) { return t.Tab()->MarcaEscolha(1, 2, 1, t.T("7A")); }, false,
     [](CelulasTest& t) { return t.T("7A")->GetEscolha(1, 2) == 0; }},
    {"ProibicaoEmCelulaOcupada", [](CelulasTest& t) { t.Coloca("7A", "MAT", 1, 2); },
     [](CelulasTest& t) { return t.Tab()->MarcaProibicao(1, 2, t.T("7A")); }, false,
     [](CelulasTest& t) { return !t.T("7A")->IsProibida(1, 2); }},
    {"ProibicaoForcadaEmCelulaOcupada", [](CelulasTest& t) { t.Coloca("7A", "MAT", 1, 2); },
     [](CelulasTest& t) { return t.Tab()->MarcaProibicao(1, 2, t.T("7A"), true); }, true,
     [](CelulasTest& t) { return t.T("7A")->IsProibida(1, 2); }},
    {"LimparPreferenciaInexistente", Nada,
     [](CelulasTest& t) { return t.Tab()->LimpaEscolha(1, 2, t.T("7A")); }, false,
     [](CelulasTest&) { return true; }},
    {"LimparProibicaoInexistente", Nada,
     [](CelulasTest& t) { return t.Tab()->LimpaProibicao(1, 2, t.T("7A")); }, false,
     [](CelulasTest&) { return true; }},
    {"ApoioEmCelulaProibida", [](CelulasTest& t) { t.P(1)->SetProibicao(1, 2); },
     [](CelulasTest& t) { return t.Tab()->InsereAulaApoio(1, 2, 1, t.P(1)); }, false,
     [](CelulasTest& t) { return !t.P(1)->GetGrelhaApoio()->GetDia(1).HasAulas(2); }},
    {"ApoioEmCelulaLivre", Nada, [](CelulasTest& t) { return t.Tab()->InsereAulaApoio(1, 2, 1, t.P(1)); },
     true, [](CelulasTest& t) { return t.P(1)->GetGrelhaApoio()->GetDia(1).HasAulas(2); }},
    {"RetirarApoioInexistente", Nada, [](CelulasTest& t) { return t.Tab()->RetiraAulaCelula(1, 2, t.P(1)); },
     false, [](CelulasTest&) { return true; }},
    {"ReservaEmCelulaComPreferencia", [](CelulasTest& t) { t.S("S1")->SetEscolha(1, 2, 1); },
     [](CelulasTest& t) { return t.Tab()->ObservacaoHora(1, 2, QStringLiteral("X"), t.S("S1")); }, false,
     [](CelulasTest& t) {
         return !t.S("S1")->IsOcupada(1, 2) && !t.S("S1")->GetGrelha()->GetDia(1).IsReservada(2);
     }},
    {"ReservaEmCelulaComAula", [](CelulasTest& t) { t.Coloca("7A", "MAT", 1, 2, 1, "S1"); },
     [](CelulasTest& t) { return t.Tab()->ObservacaoHora(1, 2, QStringLiteral("X"), t.S("S1")); }, false,
     [](CelulasTest& t) { return !t.S("S1")->GetGrelha()->GetDia(1).IsReservada(2); }},
    {"ReservaEmCelulaLivre", Nada,
     [](CelulasTest& t) { return t.Tab()->ObservacaoHora(1, 2, QStringLiteral("X"), t.S("S1")); }, true,
     [](CelulasTest& t) {
         return t.S("S1")->GetGrelha()->GetDia(1).IsReservada(2) && t.S("S1")->IsOcupada(1, 2);
     }},
    // A class lesson placed later in the reserved hour stands before the reservation, and stays.
    {"ApagarReservaDeixaAAulaDaTurma",
     [](CelulasTest& t) {
         t.Tab()->ObservacaoHora(1, 2, QStringLiteral("X"), t.S("S1"));
         t.Coloca("7A", "MAT", 1, 2, 1, "S1");
     },
     [](CelulasTest& t) { return t.Tab()->ApagaAulaCelula(1, 2, t.S("S1")); }, true,
     [](CelulasTest& t) {
         const AulaList* aulas = t.S("S1")->GetAulas(1, 2);
         return !t.S("S1")->GetGrelha()->GetDia(1).IsReservada(2) && aulas && aulas->size() == 1 &&
                aulas->front()->GetDiscAtrib() == t.D("7A", "MAT") &&
                t.S("S1")->GetGrelha()->GetDia(1).GetHora(2)->IsAlterada();
     }},
    {"ApagarReservaInexistente", Nada,
     [](CelulasTest& t) { return t.Tab()->ApagaAulaCelula(1, 2, t.S("S1")); }, false,
     [](CelulasTest&) { return true; }},
    {"DiaForaDaGrelha", Nada, [](CelulasTest& t) { return t.Tab()->MarcaProibicao(9, 2, t.T("7A"), true); },
     false, [](CelulasTest&) { return true; }},
};

class CasoCelulaTest : public CelulasTest, public ::testing::WithParamInterface<CasoCelula> {};

TEST_P(CasoCelulaTest, TestaACelulaAntesDeMudar) {
    AbreStore();
    GetParam().antes(*this);
    EXPECT_EQ(GetParam().operacao(*this), GetParam().resultado);
    EXPECT_TRUE(GetParam().depois(*this));
    EXPECT_TRUE(frame.registos.empty());
}

INSTANTIATE_TEST_SUITE_P(Celulas, CasoCelulaTest, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Window reverts ------------------------------------------------------------------------------

class RepoeTest : public OperacoesFixture {
public:
    using OperacoesFixture::S;
    using OperacoesFixture::T;
    using OperacoesFixture::tab;

    // The copy a window keeps when it opens: the grid as saved, changed marks cleared.
    std::unique_ptr<GrelhaSemanal> Abertura(const TemHorario* horario) {
        tab->GetSolucao()->LimpaAlteracoes();
        horario->GetGrelha()->ClearAlterado();
        return std::make_unique<GrelhaSemanal>(*horario->GetGrelha());
    }
    // The open windows that hold those timetables with changes not yet saved, by the timetables'
    // names; a class window changed by an edit of a subject group has its copy.
    static JanelaComAlteracoes
    Janelas(std::vector<const TemHorario*> horarios,
            std::vector<std::pair<const TemHorario*, const GrelhaSemanal*>> grupos = {}) {
        return [horarios, grupos](const TemHorario* horario) {
            SJanelaAlterada janela;
            if (std::find(horarios.begin(), horarios.end(), horario) != horarios.end())
                janela.titulo = QStringLiteral("Janela ") + horario->GetNome();
            for (const auto& [h, copia] : grupos)
                if (h == horario) {
                    janela.titulo = QStringLiteral("Janela ") + horario->GetNome();
                    janela.copia = copia;
                }
            return janela;
        };
    }
    // The changes of those timetables stored, as their saves leave them.
    void Guardadas(std::initializer_list<TemHorario*> horarios) {
        for (TemHorario* h : horarios)
            h->GetGrelha()->ClearAlterado();
    }
};

TEST_F(RepoeTest, TurmaVoltaAoEstadoDaAbertura) {
    AbreStore();
    Coloca("7A", "MAT", 2, 3, 1, "S1");
    T("7A")->SetEscolha(3, 1, 2);
    const auto copia = Abertura(T("7A"));

    tab->InsereAulas(nullptr, T("7A"), D("7A", "POR"), 1, 2, 1);
    tab->ApagaAulas(nullptr, T("7A"), 2, 3, 1, true, false);
    tab->ApagaAulas(nullptr, T("7A"), 3, 1, 1, true, false);
    tab->MarcaProibicao(4, 4, T("7A"));

    EXPECT_FALSE(tab->RepoeHorarioTurma(T("7A"), *copia).IsRecusada());
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 0);
    EXPECT_EQ(Celula("7A", 2, 3), QStringLiteral("MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 2, 3), QStringLiteral("S1"));
    EXPECT_TRUE(D("7A", "MAT")->IsOcupada(2, 3));
    EXPECT_TRUE(P(1)->IsOcupada(2, 3));
    EXPECT_TRUE(S("S1")->IsOcupada(2, 3));
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 1);
    EXPECT_EQ(T("7A")->GetEscolha(3, 1), 2);
    EXPECT_FALSE(T("7A")->IsProibida(4, 4));
}

// A group lesson deleted in both classes from 7A. While 7B's window holds its deletion among
// changes of its own, 7A is not put back at all and names it; with 7B's deletion stored, 7A alone
// would leave the group's lesson in one class: refused, saying so; while 7B's window holds the
// group's edit alone, 7B goes back with 7A.
TEST_F(RepoeTest, AulaDeGrupoDeDuasTurmasApagadaVoltaNasDuasOuEmNenhuma) {
    Turma("7B");
    Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
    const struct {
        const char* nome;
        std::function<JanelaComAlteracoes(RepoeTest&, const GrelhaSemanal& copia7B)> janelas;
        const char* janela;
        const char* ocupacao;
    } casos[] = {
        {"janela com outras alterações",
         [](RepoeTest& t, const GrelhaSemanal& copia) {
             t.tab->MarcaProibicao(5, 5, t.T("7B"));
             return Janelas({}, {{t.T("7B"), &copia}});
         },
         "Janela 7B", nullptr},
        {"janela sem o grupo", [](RepoeTest& t, const GrelhaSemanal&) { return Janelas({t.T("7B")}); },
         "Janela 7B", nullptr},
        {"guardada",
         [](RepoeTest& t, const GrelhaSemanal&) {
             t.Guardadas({t.T("7B")});
             return Janelas({t.T("7B")});
         },
         nullptr, "a turma 7B não tem a aula de "},
        {"janela do grupo",
         [](RepoeTest& t, const GrelhaSemanal& copia) {
             return Janelas({}, {{t.T("7B"), &copia}});
         },
         nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The store of the case before goes first, with the records that point into it.
        frame.registos.clear();
        tab.reset();
        AbreStore();
        Coloca("7A", "POR", 1, 2);
        Coloca("7B", "POR", 1, 2);
        const auto copia7B = Abertura(T("7B"));
        const auto copia = Abertura(T("7A"));
        tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false);
        ASSERT_EQ(Celula("7B", 1, 2), QString());

        const TabHora::SReposicao r = tab->RepoeHorarioTurma(T("7A"), *copia, c.janelas(*this, *copia7B));
        EXPECT_EQ(r.janela, c.janela ? QString::fromUtf8(c.janela) : QString());
        EXPECT_TRUE(c.ocupacao ? r.ocupacao.startsWith(QString::fromUtf8(c.ocupacao)) : r.ocupacao.isEmpty())
            << r.ocupacao.toStdString();
        EXPECT_EQ(r.grupoGravado, c.ocupacao != nullptr);
        const bool reposta = !c.janela && !c.ocupacao;
        EXPECT_EQ(Celula("7A", 1, 2), reposta ? QStringLiteral("POR") : QString());
        EXPECT_EQ(Celula("7B", 1, 2), reposta ? QStringLiteral("POR") : QString());
        EXPECT_EQ(D("7A", "POR")->GetColocadas(), reposta ? 1 : 0);
        EXPECT_EQ(r.turmas, reposta ? std::vector<TurmaHorario*>{T("7B")} : std::vector<TurmaHorario*>{});
    }
}

// A lesson that stayed in its cell gets back its fixed mark and its room, without being asked
// about or checked against its own teacher; a lesson of a group of two classes placed meanwhile
// stays in both classes while the other class's window holds it, and says which.
TEST_F(RepoeTest, TurmaRepoeMarcaFixaESalaEDeixaOGrupoDeDuasTurmas) {
    Turma("7B");
    Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
    AbreStore();
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    Coloca("7A", "MAT", 2, 1, 1, "S1");
    const auto copia = Abertura(T("7A"));
    ASSERT_TRUE(tab->FixaAula(1, 1, T("7A")));
    tab->RetiraAulaSelecao(T("7A")->GetAulas(2, 1)->front(), 2, 1, T("7A"));
    Coloca("7A", "MAT", 2, 1, 1, "S2");

    EXPECT_FALSE(tab->RepoeHorarioTurma(T("7A"), *copia).IsRecusada());
    EXPECT_FALSE(tab->IsAulaFixa(T("7A"), 1, 1));
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 2, 1), QStringLiteral("S1"));
    EXPECT_TRUE(S("S1")->IsOcupada(2, 1));
    EXPECT_FALSE(S("S2")->IsOcupada(2, 1));
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 2);
    ASSERT_NE(P(1)->GetAulas(2, 1), nullptr);
    EXPECT_EQ(P(1)->GetAulas(2, 1)->size(), 1u);

    ASSERT_EQ(tab->InsereAulasEx(nullptr, D("7A", "POR")->GetGrupo(), 3, 1, 1), 1);
    ASSERT_EQ(Celula("7B", 3, 1), QStringLiteral("POR"));
    msg->perguntas.clear();
    EXPECT_EQ(tab->RepoeHorarioTurma(T("7A"), *copia, Janelas({T("7B")})).janela,
              QStringLiteral("Janela 7B"));
    EXPECT_EQ(Celula("7A", 3, 1), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 3, 1), QStringLiteral("POR"));
    EXPECT_TRUE(msg->perguntas.isEmpty());
}

// The room and the teacher of 7A's lessons taken meanwhile (a reservation of S1 at Monday hour 2,
// 7B's POR by teacher 2 at hour 3): while the windows that took them hold it unsaved, the class
// stays as it is and the first of them is named; with those changes stored, or changed with no
// window to decide, the class stays as it is too, and what holds the first hour is said.
TEST_F(RepoeTest, SalaEDocenteTomadosEntretantoDeixamATurmaComoEsta) {
    Turma("7B");
    const struct {
        const char* nome;
        std::function<JanelaComAlteracoes(RepoeTest&)> janelas;
        const char* janela;
        const char* ocupacao;
    } casos[] = {
        {"janelas da sala e da turma",
         [](RepoeTest& t) {
             return Janelas({t.S("S1"), t.T("7B")});
         },
         "Janela S1", nullptr},
        {"janela da turma", [](RepoeTest& t) { return Janelas({t.T("7B")}); }, "Janela 7B", nullptr},
        {"sem janelas", [](RepoeTest&) { return Janelas({}); }, nullptr, "a sala S1 está reservada em "},
        {"guardadas",
         [](RepoeTest& t) {
             t.Guardadas({t.S("S1"), t.T("7B")});
             return Janelas({t.S("S1"), t.T("7B")});
         },
         nullptr, "a sala S1 está reservada em "},
        {"docente guardado",
         [](RepoeTest& t) {
             t.tab->ApagaAulaCelula(1, 2, t.S("S1"));
             t.Guardadas({t.S("S1"), t.T("7B")});
             return Janelas({t.T("7B")});
         },
         nullptr, "o docente "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The store of the case before goes first, with the records that point into it.
        frame.registos.clear();
        tab.reset();
        AbreStore();
        Coloca("7A", "MAT", 1, 2, 1, "S1");
        Coloca("7A", "POR", 1, 3);
        const auto copia = Abertura(T("7A"));
        tab->ApagaAulas(nullptr, T("7A"), 1, 2, 2, true, false);
        // Other windows take the room and the teacher meanwhile.
        tab->ObservacaoHora(1, 2, QStringLiteral("Ocupada"), S("S1"));
        Coloca("7B", "POR", 1, 3);

        const TabHora::SReposicao r = tab->RepoeHorarioTurma(T("7A"), *copia, c.janelas(*this));
        EXPECT_EQ(r.janela, c.janela ? QString::fromUtf8(c.janela) : QString());
        if (!c.janela) {
            EXPECT_TRUE(r.ocupacao.startsWith(QString::fromUtf8(c.ocupacao))) << r.ocupacao.toStdString();
        }
        EXPECT_EQ(Celula("7A", 1, 2), QString());
        EXPECT_EQ(Celula("7A", 1, 3), QString());
        EXPECT_EQ(Celula("7B", 1, 3), QStringLiteral("POR"));
    }
}

TEST_F(RepoeTest, SalaComDuasReservasNovasFicaLivre) {
    AbreStore();
    const auto copia = Abertura(S("S1"));
    ASSERT_TRUE(tab->ObservacaoHora(2, 3, QStringLiteral("A"), S("S1")));
    ASSERT_TRUE(tab->ObservacaoHora(2, 4, QStringLiteral("B"), S("S1")));

    EXPECT_FALSE(tab->RepoeHorarioSala(S("S1"), *copia).IsRecusada());
    EXPECT_FALSE(S("S1")->GetGrelha()->GetDia(2).IsReservada(3));
    EXPECT_FALSE(S("S1")->GetGrelha()->GetDia(2).IsReservada(4));
    EXPECT_FALSE(S("S1")->HasAulas());
    EXPECT_EQ(S("S1")->GetGrelha()->GetNumAulasColocadas(), 0);
}

// The room window puts back its reservations and marks; the class lessons that class windows
// placed in the room meanwhile are theirs, and stay. A reservation whose hour a class lesson took
// waits for that class's window while it holds the lesson unsaved; with the lesson stored, the
// room is not put back at all, and the lesson is named.
TEST_F(RepoeTest, SalaRepoeReservasEMarcasEDeixaAsAulasDasTurmas) {
    AbreStore();
    ASSERT_TRUE(tab->ObservacaoHora(2, 3, QStringLiteral("A"), S("S1")));
    ASSERT_TRUE(tab->ObservacaoHora(2, 4, QStringLiteral("B"), S("S1")));
    S("S1")->SetEscolha(3, 1, 2);
    const auto copia = Abertura(S("S1"));
    tab->ApagaAulasHorarioSala(nullptr, S("S1"), 2, 3);
    tab->ApagaAulasHorarioSala(nullptr, S("S1"), 3, 1);
    tab->MarcaProibicao(3, 2, S("S1"));
    Coloca("7A", "MAT", 2, 5, 1, "S1");

    EXPECT_FALSE(tab->RepoeHorarioSala(S("S1"), *copia).IsRecusada());
    EXPECT_EQ(S("S1")->GetTextoReserva(2, 3), QStringLiteral("A"));
    EXPECT_EQ(S("S1")->GetTextoReserva(2, 4), QStringLiteral("B"));
    EXPECT_EQ(S("S1")->GetEscolha(3, 1), 2);
    EXPECT_FALSE(S("S1")->IsProibida(3, 2));
    EXPECT_TRUE(S("S1")->IsOcupada(2, 5));

    tab->ApagaAulasHorarioSala(nullptr, S("S1"), 2, 4);
    Coloca("7A", "POR", 2, 4, 1, "S1");
    EXPECT_EQ(tab->RepoeHorarioSala(S("S1"), *copia, Janelas({T("7A")})).janela, QStringLiteral("Janela 7A"));
    EXPECT_FALSE(S("S1")->GetGrelha()->GetDia(2).IsReservada(4));
    Guardadas({T("7A")});
    const TabHora::SReposicao r = tab->RepoeHorarioSala(S("S1"), *copia, Janelas({T("7A")}));
    EXPECT_TRUE(r.ocupacao.startsWith(QStringLiteral("a sala S1 tem aula de POR")))
        << r.ocupacao.toStdString();
    EXPECT_FALSE(S("S1")->GetGrelha()->GetDia(2).IsReservada(4));
    EXPECT_EQ(Celula("7A", 2, 4), QStringLiteral("POR"));
}

} // namespace
