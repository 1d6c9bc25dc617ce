// Every placement and search, run with a fixed seed on the small demo school, must end on the same
// timetable and cost whenever the code is only made faster or rearranged. The digests below were
// taken from the final positions (day, hour and room of every module and member) and the whole
// cost per criterion; a change to one means that search now takes other steps, which must be
// deliberate (the failure prints the new digest).
#include "optim/candidato/VerificacaoCusto.h"
#include "optim/search/DeterministicAlgo.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/NewSA.h"
#include "optim/search/TabuSearch.h"

#include "DigestSolucao.h"
#include "EscolaDemoFixture.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr uint32_t Semente = 20261214u;

// The digest of the store's solution and its cost.
std::string DigestSolucao(TabHora* tab, int* custo) {
    CHorarioModulos::Valores valores{};
    return demo::DigestSolucao(tab, *custo, valores);
}

// The rooms that hold two lessons at one hour: (room, day, hour) taken by more than one module,
// a composite's members counting with their composite.
int SalasDuplas(TabHora* tab) {
    std::map<std::tuple<const SalaHorario*, int, int>, const Modulo*> ocupadas;
    int duplas = 0;
    auto ocupa = [&](const Modulo* dono, const Modulo* m) {
        if (!m->GetSala() || m->GetDia() < 1)
            return;
        for (int h = m->GetHora(); h < m->GetHora() + m->GetDuracao(); ++h) {
            const auto [it, nova] = ocupadas.emplace(std::make_tuple(m->GetSala(), m->GetDia(), h), dono);
            if (!nova && it->second != dono)
                ++duplas;
        }
    };
    for (const Modulo* m : tab->GetSolucao()->GetModulos()) {
        ocupa(m, m);
        if (m->IsComposto()) {
            for (const Modulo* membro : static_cast<const ModuloComposto*>(m)->GetMembros())
                ocupa(m, membro);
        }
    }
    return duplas;
}

// Runs an optimiser with the fixed seed to its end on the caller's thread.
void Corre(COptimiza& o, int modo) {
    o.SetSemente(Semente);
    o.SetModo(modo);
    o.Start();
    o.WaitFimExecucao();
    ASSERT_FALSE(o.IsFalhada());
}

CHCParam BlocoHC(int metodo, int procedimento) {
    CHCParam p;
    p.m_nMetodo = metodo;
    p.AddProcedimento(procedimento);
    p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoriaId;
    p.m_nIterIniciais = 20;
    p.m_nVizinhos = 8;
    p.m_nIterSemMelhoria = 0;
    p.m_nIterSemMelhoriaHC = 60;
    p.m_nTotalIteracoes = 150;
    p.m_nArranques = 2;
    // The last candidate, not the best: the digest then follows every step taken.
    p.m_bReporCorrente = true;
    return p;
}

struct Caso {
    const char* nome;
    bool colocada; // the school starts with its lessons placed
    std::function<void(TabHora*, const QString& pasta)> corre;
    const char* digest;
};

void HC(TabHora* tab, CHCParam p) {
    CHillClimbing hc(tab, &p, 0);
    Corre(hc, COptimiza::MODO_ITERATIVO);
}

// Hill climbing method 3 on a procedure that fills the list (each step walks many moves): a short
// run of total steps, stopping after semMelhoria steps without a gain.
void HCCurto(TabHora* tab, int procedimento, int semMelhoria, int total) {
    CHCParam p = BlocoHC(3, procedimento);
    p.m_nIterSemMelhoriaHC = semMelhoria;
    p.m_nTotalIteracoes = total;
    HC(tab, p);
}

void SA(TabHora* tab, const QString& pasta, const std::function<void(CSAParam&)>& ajusta) {
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    p.m_nIterIniciais = 300;
    p.m_nTotalAvaliacoes = 20000;
    ajusta(p);
    CNewSA sa(tab, &p, 0);
    sa.SetPastaEstatisticas(pasta);
    Corre(sa, COptimiza::MODO_ITERATIVO);
}

void TS(TabHora* tab, int regra, int procedimento) {
    CTSParam p;
    p.AddProcedimento(procedimento);
    p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
    p.m_nIterIniciais = 10;
    p.m_nVizinhos = 8;
    p.m_nCriterioTabu = regra;
    p.m_nIterMax = 7;
    p.m_nCiclos = 3;
    p.m_nCiclosSemMelhoria = 40;
    p.m_nTotalIteracoes = 300;
    p.m_bReporCorrente = true;
    CTabuSearch ts(tab, &p, 0);
    Corre(ts, COptimiza::MODO_ITERATIVO);
}

using U = CHorarioModulosUtil;

const Caso Casos[] = {
    {"colocação inicial", false,
     [](TabHora* tab, const QString&) {
         CDeterministicAlgo d(tab, nullptr);
         Corre(d, COptimiza::MODO_INICIAL);
     },
     "0cc7550e5b80f06c"},
    {"colocação incremental", false,
     [](TabHora* tab, const QString&) {
         tab->GetParametros().SetTurmaIncremental(tab->GetSolucao()->GetTurmas().front());
         CDeterministicAlgo d(tab, nullptr);
         Corre(d, COptimiza::MODO_INCREMENTAL);
     },
     "ab48759ba41d50fc"},
    {"HC 1 GeraVizinhoTurma", true,
     [](TabHora* tab, const QString&) { HC(tab, BlocoHC(1, U::GeraVizinhoTurmaId)); }, "c562df92b503bd3d"},
    {"HC 2 GeraVizinhoDocente", true,
     [](TabHora* tab, const QString&) { HC(tab, BlocoHC(2, U::GeraVizinhoDocenteId)); }, "5c9f1327380905d2"},
    {"HC 3 GeraVizinhoTurma_1 com heurística", false,
     [](TabHora* tab, const QString&) {
         CHCParam p = BlocoHC(3, U::GeraVizinhoTurma1Id);
         p.m_bHeuristicaInicial = true;
         HC(tab, p);
     },
     "653897d10deb0312"},
    {"HC 4 GeraMinimoLocal", true,
     [](TabHora* tab, const QString&) { HC(tab, BlocoHC(4, U::GeraMinimoLocalId)); }, "08daf138f40298f9"},
    {"HC 5 GeraSolucaoAleatoria_1", true,
     [](TabHora* tab, const QString&) {
         CHCParam p = BlocoHC(5, U::GeraSolucaoAleatoria1Id);
         p.m_bMelhorVizinho = false;
         HC(tab, p);
     },
     "5091f6b722b94e55"},
    {"HC 3 BestLocalSingleMove", true,
     [](TabHora* tab, const QString&) { HCCurto(tab, U::BestLocalSingleMoveId, 3, 6); }, "b57d4ac79989d8b7"},
    {"HC 3 GeraMelhorVizinhoTodasTurmas", true,
     [](TabHora* tab, const QString&) { HCCurto(tab, U::GeraMelhorVizinhoTodasTurmasId, 2, 4); },
     "0885142b8174803b"},
    {"HC 3 GeraMelhorVizinhoTodasTurmas_1", true,
     [](TabHora* tab, const QString&) { HCCurto(tab, U::GeraMelhorVizinhoTodasTurmas1Id, 2, 4); },
     "f0773edfd7a0ffb0"},
    {"neutral walk", true,
     [](TabHora* tab, const QString&) {
         CHCParam p = BlocoHC(CHCParam::METODO_NEUTRAL_WALK, U::GeraVizinhoTurma2Id);
         p.m_dPercentagemNeutralidade = 1.0;
         CNeutralWalk nw(tab, &p, 0);
         Corre(nw, COptimiza::MODO_ITERATIVO);
     },
     "fd0cd2f5799a769f"},
    {"SA I&terativa", true, [](TabHora* tab, const QString& pasta) { SA(tab, pasta, [](CSAParam&) {}); },
     "b4d90d286e7f358a"},
    {"SA Fixed Length com minimização local", false,
     [](TabHora* tab, const QString& pasta) {
         SA(tab, pasta, [](CSAParam& p) {
             p.m_bFixedLength = true;
             p.m_nChainLength = 200;
             p.m_dAlfaMin = p.m_dAlfaMax = 0.9;
             p.m_bTemperaturaAdaptativa = false;
             p.m_bExtensaoVizinhanca = true;
             p.m_bMinimizacaoLocal = true;
             p.m_nVizinhos = 2;
             p.m_nProcedimentoLocal = U::BestLocalSingleMoveId;
             p.LimpaProcedimentos();
             p.AddProcedimento(U::GeraVizinhoSimplesId);
             p.AddProcedimento(U::GeraVizinhoTurma3Id);
             p.m_nIterSemMelhoria = 5;
             p.m_nTotalAvaliacoes = 8000;
         });
     },
     "f33b7f7c1d25d6c1"},
    {"SA equilíbrio por critério", true,
     [](TabHora* tab, const QString& pasta) {
         SA(tab, pasta, [](CSAParam& p) {
             p.m_bEquilibrioCriterio = true;
             p.m_bReporCorrente = true;
             p.LimpaProcedimentos();
             p.AddProcedimento(U::GeraVizinhoDocente1Id);
         });
     },
     "0007664aa5d44534"},
    {"TS regra 1", true, [](TabHora* tab, const QString&) { TS(tab, 1, U::GeraVizinhoTurma1Id); },
     "b8cbe9fe1e8ef4a2"},
    {"TS regra 4", true, [](TabHora* tab, const QString&) { TS(tab, 4, U::GeraVizinhoTurmaId); },
     "1c43f7c64304bdc9"},
    {"TS regra 6", true, [](TabHora* tab, const QString&) { TS(tab, 6, U::GeraVizinhoSimples1Id); },
     "0d453226c5229323"},
};

TEST(MesmaSemente, CadaPesquisaTerminaNoMesmoHorario) {
    for (const Caso& caso : Casos) {
        SCOPED_TRACE(caso.nome);
        EscolaDemo escola(caso.colocada);
        caso.corre(escola.tab.get(), escola.pasta.path());
        int custo = 0;
        const std::string digest = DigestSolucao(escola.tab.get(), &custo);
        EXPECT_EQ(digest, caso.digest) << caso.nome << ": custo " << custo;
        EXPECT_EQ(SalasDuplas(escola.tab.get()), 0);
    }
}

// The same on the normal demo school, where the model's counters and lists hold many more
// modules per cell: the initial placement and a short annealing.
TEST(MesmaSemente, EscolaNormal) {
    const Caso casos[] = {
        {"colocação inicial", false,
         [](TabHora* tab, const QString&) {
             CDeterministicAlgo d(tab, nullptr);
             Corre(d, COptimiza::MODO_INICIAL);
         },
         "b3a1edfc4d57f715"},
        {"SA I&terativa", true,
         [](TabHora* tab, const QString& pasta) {
             SA(tab, pasta, [](CSAParam& p) { p.m_nTotalAvaliacoes = 5000; });
         },
         "644d82b5c21ee82d"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EscolaDemo escola(caso.colocada, CDemoSchool::ESize::Normal);
        caso.corre(escola.tab.get(), escola.pasta.path());
        int custo = 0;
        EXPECT_EQ(DigestSolucao(escola.tab.get(), &custo), caso.digest) << caso.nome << ": custo " << custo;
        EXPECT_EQ(SalasDuplas(escola.tab.get()), 0);
    }
}

// The debug check of the incremental evaluation on a few of these runs: it finds no difference
// between the one-module evaluations and whole recomputations, and it changes no step of the run.
TEST(MesmaSemente, VerificacaoIncrementalSemDiferencasNemEfeito) {
    const char* const verificados[] = {"HC 1 GeraVizinhoTurma", "HC 3 BestLocalSingleMove", "TS regra 6",
                                       "SA equilíbrio por critério"};
    CVerificacaoCusto::SetActiva(true);
    CVerificacaoCusto::Reinicia();
    for (const Caso& caso : Casos) {
        if (std::none_of(std::begin(verificados), std::end(verificados),
                         [&](const char* nome) { return std::strcmp(nome, caso.nome) == 0; }))
            continue;
        SCOPED_TRACE(caso.nome);
        EscolaDemo escola(caso.colocada);
        caso.corre(escola.tab.get(), escola.pasta.path());
        int custo = 0;
        EXPECT_EQ(DigestSolucao(escola.tab.get(), &custo), caso.digest) << caso.nome << ": custo " << custo;
    }
    CVerificacaoCusto::SetActiva(false);
    EXPECT_GT(CVerificacaoCusto::GetNumVerificacoes(), 1000);
    EXPECT_EQ(CVerificacaoCusto::GetNumDiferencas(), 0);
}

} // namespace
