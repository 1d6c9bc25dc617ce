#include "optim/search/NewSA.h"

#include "EscolaDemoFixture.h"
#include "LogObserver.h"
#include "model/Epoca.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/CandidatoFixture.h"
#include "optim/candidato/PosicaoModulo.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/EstatisticasSA.h"
#include "optim/search/OptimizaExecucao.h"
#include "support/QtPrintTo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// A small hand-made school of 12 modules: min chain 24, max chain 33.
struct EscolaSA {
    EscolaSA() {
        for (int i = 0; i < 12; ++i)
            e.AddModulo(e.disc, 1 + i % 5, 1 + i / 5, 1);
        e.escola.solucao->SetParametros(e.escola.tab.GetParametros());
        param.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
        sa = std::make_unique<CNewSA>(&e.escola.tab, &param, 0);
        sa->SetPastaEstatisticas(pasta.path());
        sa->SetComprimentos(24, 33);
    }
    CandidatoEscola e{5, 8};
    CSAParam param;
    QTemporaryDir pasta;
    std::unique_ptr<CNewSA> sa;
};

TEST(NewSA, StopRuleTable) {
    struct Caso {
        int totalIter, totalAval, iterEstag;
        double variacao;
        int iteracoes, avaliacoes;
        double a, b;
        bool fim;
        int contagem;
    };
    // The count starts at 0; each case makes one call.
    const Caso casos[] = {
        {-1, 0, -1, 0.0, 0, 0, 0, 0, true, 0},        // all disabled: holds at once
        {0, 0, -1, 0.0, 0, 0, 0, 0, true, 0},         // 0 iterations allowed
        {10, 0, -1, 0.0, 9, 0, 0, 0, false, 0},       // below the total
        {10, 0, -1, 0.0, 10, 0, 0, 0, true, 0},       // total reached
        {-1, 100, -1, 0.0, 0, 99, 0, 0, false, 0},    // evaluations below
        {-1, 100, -1, 0.0, 0, 100, 0, 0, true, 0},    // evaluations reached
        {-1, 0, 1, 0.25, 0, 0, 0, 1000, false, 0},    // first test: 0 against the start cost
        {-1, 0, 1, 0.25, 0, 0, 1000, 1002, true, 1},  // 0.2 % <= 0.25 %
        {-1, 0, 1, 0.25, 0, 0, 1000, 1003, false, 0}, // 0.3 %
        {-1, 0, 0, 0.25, 0, 0, 1000, 2000, true, 0},  // 0 chains needed
        {5, 0, 1, 0.25, 1, 0, 1000, 1000, false, 1},  // one criterion still open
    };
    for (const Caso& c : casos) {
        EscolaSA s;
        s.param.m_nTotalIteracoes = c.totalIter;
        s.param.m_nTotalAvaliacoes = c.totalAval;
        s.param.m_nIterEstagnacao = c.iterEstag;
        s.param.m_dVariacao = c.variacao;
        s.sa->SetIteracoes(c.iteracoes);
        s.sa->SetAvaliacoes(COptimiza::AVALIACOES_INCREMENTAIS, c.avaliacoes);
        EXPECT_EQ(s.sa->IsFim(c.a, c.b), c.fim) << c.totalIter << " " << c.a << " " << c.b;
        EXPECT_EQ(s.sa->GetEstagnacao(), c.contagem);
    }
}

TEST(NewSA, StagnationCountsConsecutiveChainsAndResets) {
    EscolaSA s;
    s.param.m_nTotalIteracoes = -1;
    s.param.m_nIterEstagnacao = 3;
    s.param.m_dVariacao = 1.0;
    EXPECT_FALSE(s.sa->IsFim(0, 500)); // the test before the first chain resets
    EXPECT_FALSE(s.sa->IsFim(500, 501));
    EXPECT_FALSE(s.sa->IsFim(500, 500));
    EXPECT_FALSE(s.sa->IsFim(400, 500)); // 25 %: back to 0
    EXPECT_EQ(s.sa->GetEstagnacao(), 0);
    EXPECT_FALSE(s.sa->IsFim(400, 400));
    EXPECT_FALSE(s.sa->IsFim(400, 400));
    EXPECT_TRUE(s.sa->IsFim(400, 400));
}

TEST(NewSA, EquilibriumTable) {
    struct Caso {
        double T;
        int comprimento, custo;
        double mediaAnterior, boltzmann, variacao;
        bool equilibrio;
        double boltzmannDepois; // NAN: not compared
    };
    const Caso casos[] = {
        {10.0, 24, 100, 100, 1.0, 100.0, false, 1.0}, // at the minimum: false first
        {10.0, 34, 100, 100, 0.0, 0.0, true, 1.0},    // above the maximum
        {10.0, 30, 100, 100, 1.0, 0.0, true, 1.0},    // no change: within any tolerance
        {10.0, 30, 100, 110, 1.0, 1.0, false, std::exp(1.0)},
        {0.0, 30, 100, 110, 1.0, 0.0, true, 1.0}, // T = 0: no change measured
        {0.001, 30, 0, 20, 5.0, 0.0, false, 5.0}, // x = 20000: only the maximum counts
        {0.001, 34, 0, 20, 5.0, 0.0, true, 5.0},
        {0.001, 30, 20, 0, 5.0, 0.0, false, 5.0}, // x = -20000
    };
    for (const Caso& c : casos) {
        EscolaSA s;
        s.param.m_dVariacao = c.variacao;
        s.sa->SetTemperatura(c.T);
        s.sa->SetComprimentoCadeia(c.comprimento);
        s.sa->SetMediaBoltzmann(c.boltzmann);
        EXPECT_EQ(s.sa->IsEquilibrio(c.custo, c.mediaAnterior, 1), c.equilibrio)
            << c.T << " " << c.comprimento;
        if (!std::isnan(c.boltzmannDepois)) {
            EXPECT_NEAR(s.sa->GetMediaBoltzmann(), c.boltzmannDepois, 1e-9);
        }
        EXPECT_TRUE(std::isfinite(s.sa->GetMediaBoltzmann()));
    }
}

TEST(NewSA, LargeBoltzmannExponentStaysFinite) {
    EscolaSA s;
    s.sa->SetTemperatura(1.0);
    s.sa->SetComprimentoCadeia(30);
    s.sa->SetMediaBoltzmann(1.0);
    s.sa->IsEquilibrio(0, 5000, 1); // exp(5000) would overflow
    EXPECT_TRUE(std::isfinite(s.sa->GetMediaBoltzmann()));
}

TEST(NewSA, CriterionEquilibrium) {
    EscolaSA s;
    s.sa->SetTemperatura(10.0);
    CHorarioModulos& c = *s.sa->GetCorrente();
    c.GetValores()[3] = 0;
    s.sa->SetMediaCriterio(3, 1.0);
    EXPECT_TRUE(s.sa->IsEquilibrioCriterio(c, 3, 30)); // exp(0) keeps the average at 1
    EXPECT_FALSE(s.sa->IsEquilibrioCriterio(c, 3, 24));
    EXPECT_THROW(s.sa->IsEquilibrioCriterio(c, 32, 30), std::invalid_argument);
    EXPECT_THROW(s.sa->IsEquilibrioCriterio(c, -1, 30), std::invalid_argument);
}

TEST(NewSA, CoolingTable) {
    struct Caso {
        bool adaptativa;
        double T, alfa;
        int L, P;
        double alfaDepois;
    };
    const Caso casos[] = {
        {true, 100, 0.997, 10, 26, 0.997 - (0.997 - 0.995) * 16 / 24}, // short chain: toward alfa_MIN
        {true, 100, 0.997, 40, 20, 0.999 - (0.999 - 0.997) * 20 / 40}, // long chain: toward alfa_MAX
        {true, 100, 0.997, 20, 20, 0.997},                             // same length
        {true, 100, 0.997, 1, 2, 0.997},                               // P <= 2: unchanged
        {true, 100, 0.997, 0, 1, 0.997},
        {false, 100, 0.997, 40, 20, 0.995}, // fixed factor
        {true, 0, 0.997, 40, 20, 0.997},    // T = 0: nothing
    };
    for (const Caso& c : casos) {
        EscolaSA s;
        s.param.m_bTemperaturaAdaptativa = c.adaptativa;
        s.sa->SetTemperatura(c.T);
        s.sa->SetAlfa(c.alfa);
        s.sa->SetComprimentoCadeia(c.L);
        s.sa->SetComprimentoAnterior(c.P);
        s.sa->ArrefeceTemperatura();
        EXPECT_NEAR(s.sa->GetAlfa(), c.alfaDepois, 1e-12) << c.L << " " << c.P;
        EXPECT_NEAR(s.sa->GetTemperatura(), c.T * c.alfaDepois, 1e-9);
    }
}

TEST(NewSA, MetropolisAcceptsHalfAtProbabilityOneHalf) {
    EscolaSA s;
    s.sa->SetSemente(4242);
    s.sa->SemeiaAleatorio();
    const int J = 50;
    s.sa->SetTemperatura(J / std::log(2.0));
    int aceites = 0;
    for (int i = 0; i < 10000; ++i)
        aceites += s.sa->IsAceite(J) ? 1 : 0;
    EXPECT_GT(aceites, 4500);
    EXPECT_LT(aceites, 5500);
    EXPECT_TRUE(s.sa->IsAceite(0));
    EXPECT_TRUE(s.sa->IsAceite(-5));
    s.sa->SetTemperatura(0.0);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(s.sa->IsAceite(1));
}

TEST(NewSA, IterativeDefaults) {
    CSAParam p;
    p.AddProcedimento(3);
    p.m_nVizinhos = 7;
    CNewSA::SetDefaultsIterativa(p);
    EXPECT_TRUE(p.m_bHeuristicaInicial);
    EXPECT_EQ(p.m_nTotalIteracoes, -1);
    EXPECT_EQ(p.m_nIterEstagnacao, 50);
    EXPECT_DOUBLE_EQ(p.m_dVariacao, 0.25);
    EXPECT_EQ(p.GetProcedimentos(), std::vector<int>{5});
    EXPECT_EQ(p.m_nProcedimentoInicial, 1);
    EXPECT_EQ(p.m_nVizinhos, 1);
    EXPECT_DOUBLE_EQ(p.m_dAlfaMin, 0.995);
    EXPECT_TRUE(p.m_bTemperaturaAdaptativa);
}

TEST(NewSA, EmptyProcedureListIsRefusedAndEnds) {
    EscolaSA s;
    s.param.LimpaProcedimentos();
    EXPECT_FALSE(CNewSA::ValidaParametros(s.param).isEmpty());
    s.param.m_nTotalIteracoes = -1;
    s.param.m_nIterEstagnacao = 5;
    s.sa->SetSemente(1);
    s.sa->Start();
    s.sa->WaitFimExecucao();
    EXPECT_FALSE(s.sa->IsFalhada());
    EXPECT_EQ(s.sa->GetIteracao(), 0);
}

// The rows of the chain table of a run's statistics file, the start row (iteration 0) first.
std::vector<QStringList> LinhasCadeias(const QString& pasta) {
    std::vector<QStringList> linhas;
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        if (nome.startsWith(QLatin1String("FValues_")) || nome == QLatin1String("Var.dat"))
            continue;
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        bool tabela = false;
        for (const QString& linha : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
            if (linha.startsWith(QStringLiteral("Iteração; Temperatura;"))) {
                tabela = true;
                continue;
            }
            const QStringList campos = linha.split(QLatin1Char(';'));
            if (!tabela || campos.size() < 15)
                continue;
            linhas.push_back(campos);
        }
    }
    return linhas;
}

// The "Moves" column of every chain.
std::vector<int> ComprimentosCadeias(const QString& pasta) {
    std::vector<int> comprimentos;
    const std::vector<QStringList> linhas = LinhasCadeias(pasta);
    for (size_t i = 1; i < linhas.size(); ++i)
        comprimentos.push_back(linhas[i][6].trimmed().toInt());
    return comprimentos;
}

// Runs the annealing on the small demo school, waiting for its end.
void CorreSA(CNewSA& sa, uint32_t semente) {
    sa.SetSemente(semente);
    sa.Start();
    sa.WaitFimExecucao();
    ASSERT_FALSE(sa.IsFalhada());
}

TEST(NewSA, AllStopCriteriaDisabledOnlySamplesAndWritesBack) {
    EscolaDemo demo;
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    p.m_nIterIniciais = 200;
    CNewSA sa(demo.tab.get(), &p, 0);
    CorreSA(sa, 7);
    EXPECT_EQ(sa.GetIteracao(), 0);
    // The written-back solution is what the sampling left.
    CHorarioModulosPop pop(1, demo.tab.get());
    EXPECT_EQ(pop.GetCandidato(0)->Distancia(*sa.GetCorrente()), 0);
    EscolaDemo::VerificaSolucao(demo.tab.get());
}

// The normal demo school stores every lesson without a clash; "Iterativa" starts from them, and
// the random walk that computes its initial solution takes out lessons it cannot move (here two,
// for this seed). The start of the run names each lesson it left out and why, as many as it says
// are missing. Only the start is run: no stop rule lets a chain begin.
TEST(NewSA, TheIterativeStartNamesTheStoredLessonsItLeftOut) {
    EscolaDemo demo(true, CDemoSchool::ESize::Normal);
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    LogObserver log;
    COptimizaExecucao execucao(&log);
    execucao.Init(demo.tab.get(), &p, COptimizaExecucao::EOrigem::AulasGravadas);
    execucao.SetSemente(1);
    ASSERT_TRUE(execucao.StartNewSA());
    execucao.WaitFim();
    const QString texto = log.Log();
    const QRegularExpressionMatch inicio =
        QRegularExpression(QStringLiteral("Total Aulas: (\\d+), Aulas Colocadas: (\\d+)")).match(texto);
    ASSERT_TRUE(inicio.hasMatch()) << texto.toStdString();
    const int total = inicio.captured(1).toInt();
    const int colocadas = inicio.captured(2).toInt();
    EXPECT_EQ(total, 595);
    EXPECT_EQ(colocadas, 593);
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    const auto cabecalho = linhas.indexOf(
        QStringLiteral("Aulas colocadas no início que o cálculo da solução inicial deixou por colocar:"));
    ASSERT_GE(cabecalho, 0) << texto.toStdString();
    int tiradas = 0;
    static const QRegularExpression aula(
        QStringLiteral("^\\S.* / \\S+, \\d+ tempo\\(s\\), no dia \\d, hora \\d+: (nenhuma posição livre a "
                       "recebe sem violar uma regra obrigatória|.*passeio.*)\\.$"));
    for (qsizetype i = cabecalho + 1; i < linhas.size() && aula.match(linhas[i]).hasMatch(); ++i)
        ++tiradas;
    EXPECT_EQ(tiradas, total - colocadas) << texto.toStdString();
}

// The start of a run on the small demo school, its stored lessons placed, after a random walk of 50
// steps, with and without the placement after the walk ("Gerar com Heuristica Inicial"), for the
// annealing (only its start), a single random hill climb (one iteration) and the neutral walk: the
// log gives the cost the walk started from, names the timetable that became the initial solution
// with the cost its "Custo:" line gives, and gives each lesson left out the reason of that outcome.
TEST(NewSA, TheInitialSolutionsLogSaysWhichTimetableWasKeptAndItsCost) {
    EscolaDemo demo;
    struct Metodo {
        const char* nome;
        std::function<std::unique_ptr<CAlgoritmoParam>(bool)> bloco;
        bool (COptimizaExecucao::*inicia)();
    };
    const auto subida = [](int metodo, bool heuristica) {
        auto p = std::make_unique<CHCParam>();
        p->m_nMetodo = metodo;
        p->m_nIterIniciais = 50;
        p->m_nVizinhos = 5;
        p->m_bHeuristicaInicial = heuristica;
        p->AddProcedimento(CHorarioModulosUtil::GeraSolucaoAleatoriaId);
        return p;
    };
    const Metodo metodos[] = {
        {"annealing",
         [](bool heuristica) {
             auto p = std::make_unique<CSAParam>();
             CNewSA::SetDefaultsIterativa(*p);
             p->m_nIterEstagnacao = -1;
             p->m_nIterIniciais = 50;
             p->m_bHeuristicaInicial = heuristica;
             return std::unique_ptr<CAlgoritmoParam>(std::move(p));
         },
         &COptimizaExecucao::StartNewSA},
        {"hill climbing",
         [&](bool heuristica) {
             return std::unique_ptr<CAlgoritmoParam>(subida(CHCParam::METODO_ALEATORIO, heuristica));
         },
         &COptimizaExecucao::StartHillClimbing},
        {"neutral walk",
         [&](bool heuristica) {
             return std::unique_ptr<CAlgoritmoParam>(subida(CHCParam::METODO_NEUTRAL_WALK, heuristica));
         },
         &COptimizaExecucao::StartHillClimbing},
    };
    // What each outcome says of the timetable kept, and of a lesson some free position would take.
    const std::map<QString, QString> motivos = {
        {QStringLiteral("o último horário do passeio aleatório"),
         QStringLiteral("o passeio aleatório tirou-a e a solução inicial é o último horário do passeio.")},
        {QStringLiteral("o último horário do passeio aleatório com as aulas que ficaram por colocar postas "
                        "onde cabiam"),
         QStringLiteral("o passeio aleatório tirou-a e a colocação feita depois dele não a pôs de volta.")},
        {QStringLiteral("o horário de custo mais baixo do passeio aleatório"),
         QStringLiteral(
             "a solução inicial é o horário de custo mais baixo do passeio aleatório, que não a tem.")},
        {QStringLiteral("o horário do início"), QString()},
    };
    static const QRegularExpression custo(QStringLiteral("\r\nCusto: (\\d+\\.\\d\\d), Total Aulas"));
    static const QRegularExpression inicio(QStringLiteral(
        "\r\nCusto no início: (\\d+\\.\\d\\d), antes do passeio aleatório de 50 passo\\(s\\)\\.\r\n"));
    static const QRegularExpression solucao(
        QStringLiteral("\r\nSolução inicial: (.*?), de custo (\\d+\\.\\d\\d)"));
    static const QRegularExpression aula(
        QStringLiteral("^\\S.*, \\d+ tempo\\(s\\), no dia \\d, hora \\d+: (.*)$"));
    std::set<QString> vistos;
    for (const Metodo& m : metodos) {
        for (const bool heuristica : {false, true}) {
            SCOPED_TRACE(std::string(m.nome) + (heuristica ? ", com a heurística" : ", sem a heurística"));
            const std::unique_ptr<CAlgoritmoParam> bloco = m.bloco(heuristica);
            LogObserver log;
            COptimizaExecucao execucao(&log);
            execucao.Init(demo.tab.get(), bloco.get(), COptimizaExecucao::EOrigem::AulasGravadas);
            execucao.SetSemente(3);
            ASSERT_TRUE((execucao.*m.inicia)());
            execucao.WaitFim();
            const QString texto = log.Log();
            const QRegularExpressionMatch c = custo.match(texto);
            const QRegularExpressionMatch s = solucao.match(texto);
            ASSERT_TRUE(c.hasMatch() && s.hasMatch() && inicio.match(texto).hasMatch())
                << texto.toStdString();
            // The cost said of the timetable kept is the run's.
            EXPECT_EQ(s.captured(2), c.captured(1));
            const auto motivo = motivos.find(s.captured(1));
            ASSERT_NE(motivo, motivos.end()) << s.captured(1).toStdString();
            vistos.insert(motivo->first);
            // Without the placement the walk's last timetable stays, whatever it costs.
            if (!heuristica && m.nome != std::string("hill climbing")) {
                EXPECT_EQ(motivo->first, QStringLiteral("o último horário do passeio aleatório"));
            }
            for (const QString& linha : texto.split(QStringLiteral("\r\n"))) {
                const QRegularExpressionMatch a = aula.match(linha);
                if (a.hasMatch() &&
                    a.captured(1) !=
                        QStringLiteral("nenhuma posição livre a recebe sem violar uma regra obrigatória.")) {
                    EXPECT_EQ(a.captured(1), motivo->second) << linha.toStdString();
                }
            }
        }
    }
    // The single climb keeps the timetable it started from, cheaper than the walk's.
    EXPECT_TRUE(vistos.count(QStringLiteral("o horário do início")));
    EXPECT_TRUE(vistos.count(QStringLiteral("o último horário do passeio aleatório")));
}

// A run's log as it is written, on the run's worker: the candidate's placed lessons at the start of
// each random walk (the line "Calcular solução inicial...", then each iteration's line, the last
// before a restart's walk), and at each "Solução inicial" block the lessons of that start that the
// candidate now leaves out, beside those the block lists.
class PartidasObserver : public LogObserver {
public:
    struct Bloco {
        QStringList listadas;
        QStringList esperadas;
        // Lessons placed at the run's start that were already out when this walk began.
        int foraNaPartida = 0;
    };

    void SetExecucao(const COptimizaExecucao* execucao) { m_pExecucao = execucao; }
    void AppendLog(const QString& texto, bool destaque) override {
        LogObserver::AppendLog(texto, destaque);
        // Only the lines the worker writes, while the candidate is its own.
        const bool inicio = texto.contains(QStringLiteral("Calcular solução inicial..."));
        const bool bloco = texto.contains(QStringLiteral("Configuração da Solução Inicial"));
        if (!inicio && !bloco && !texto.startsWith(QStringLiteral("Iteração: ")))
            return;
        const COptimiza* o = m_pExecucao ? m_pExecucao->GetOptimizador() : nullptr;
        const CHorarioModulos* c = o ? o->GetCandidatoActual() : nullptr;
        if (!c)
            return;
        if (!bloco) {
            m_Partida = Colocadas(*c);
            if (inicio)
                m_Inicio = m_Partida;
            return;
        }
        const std::map<const Modulo*, QString> agora = Colocadas(*c);
        Bloco b;
        for (const auto& [modulo, linha] : m_Partida)
            if (!agora.count(modulo))
                b.esperadas << linha;
        for (const auto& [modulo, linha] : m_Inicio)
            b.foraNaPartida += m_Partida.count(modulo) ? 0 : 1;
        static const QRegularExpression aula(
            QStringLiteral("^(\\S.*, \\d+ tempo\\(s\\), no dia \\d+, hora \\d+): "));
        for (const QString& l : texto.split(QStringLiteral("\r\n")))
            if (const QRegularExpressionMatch m = aula.match(l); m.hasMatch())
                b.listadas << m.captured(1);
        b.listadas.sort();
        b.esperadas.sort();
        std::lock_guard lock(m_Mutex);
        m_Blocos.push_back(b);
    }
    std::vector<Bloco> Blocos() const {
        std::lock_guard lock(m_Mutex);
        return m_Blocos;
    }

private:
    static std::map<const Modulo*, QString> Colocadas(const CHorarioModulos& c) {
        std::map<const Modulo*, QString> r;
        for (int i = 0; i < c.GetNumPosicoes(); ++i)
            if (const Modulo* m = c.GetPosicao(i)->GetModulo(); m && c.IsColocado(i))
                r[m] = QStringLiteral("%1, %2 tempo(s), no dia %3, hora %4")
                           .arg(m->GetDescricao())
                           .arg(m->GetDuracao())
                           .arg(c.GetDia(i))
                           .arg(c.GetPrimeiraHora(i));
        return r;
    }

    const COptimizaExecucao* m_pExecucao = nullptr;
    std::map<const Modulo*, QString> m_Inicio;
    std::map<const Modulo*, QString> m_Partida;
    mutable std::mutex m_Mutex;
    std::vector<Bloco> m_Blocos;
};

// The searches that restart from a new random walk, on the small demo school with its lessons
// placed and without the placement after the walk: the multi-start hill climbing ("GRASP") of three
// starts and the tabu search over its cycles. Each "Solução inicial" block lists the lessons that
// its own start had placed and its walk left out, not those an earlier start's walk took out.
TEST(NewSA, EachRestartsInitialSolutionNamesTheLessonsItsOwnWalkLeftOut) {
    struct Metodo {
        const char* nome;
        std::function<std::unique_ptr<CAlgoritmoParam>()> bloco;
        bool (COptimizaExecucao::*inicia)();
        size_t arranques;
    };
    const Metodo metodos[] = {
        {"GRASP",
         [] {
             auto p = std::make_unique<CHCParam>();
             p->m_nMetodo = CHCParam::METODO_MULTI_ARRANQUE;
             p->m_nArranques = 2;
             p->m_nIterIniciais = 20;
             p->m_nVizinhos = 5;
             p->m_nIterSemMelhoriaHC = 5;
             p->AddProcedimento(CHorarioModulosUtil::GeraSolucaoAleatoriaId);
             return std::unique_ptr<CAlgoritmoParam>(std::move(p));
         },
         &COptimizaExecucao::StartHillClimbing, 3},
        {"tabu",
         [] {
             auto p = std::make_unique<CTSParam>();
             p->AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
             p->m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
             p->m_nIterIniciais = 20;
             p->m_nVizinhos = 5;
             p->m_nCriterioTabu = 4;
             p->m_nIterMax = 7;
             p->m_nCiclos = 3;
             p->m_nCiclosSemMelhoria = 3;
             p->m_nTotalIteracoes = 200;
             return std::unique_ptr<CAlgoritmoParam>(std::move(p));
         },
         &COptimizaExecucao::StartTabuSearch, 3},
    };
    for (const Metodo& m : metodos) {
        SCOPED_TRACE(m.nome);
        EscolaDemo demo;
        const std::unique_ptr<CAlgoritmoParam> bloco = m.bloco();
        PartidasObserver log;
        COptimizaExecucao execucao(&log);
        log.SetExecucao(&execucao);
        execucao.Init(demo.tab.get(), bloco.get(), COptimizaExecucao::EOrigem::AulasGravadas);
        execucao.SetSemente(3);
        ASSERT_TRUE((execucao.*m.inicia)());
        execucao.WaitFim();
        const std::vector<PartidasObserver::Bloco> blocos = log.Blocos();
        ASSERT_GE(blocos.size(), m.arranques) << log.Log().toStdString();
        bool foraNumaPartida = false;
        for (size_t i = 0; i < blocos.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocos[i].listadas, blocos[i].esperadas);
            foraNumaPartida = foraNumaPartida || blocos[i].foraNaPartida > 0;
        }
        // A later start began with lessons of the run's start out: they are not its walk's.
        EXPECT_TRUE(foraNumaPartida);
    }
}

// From the demo school with its lessons still to place, a small budget is enough for the search
// to lower the cost it started from.
TEST(NewSA, RunImprovesKeepsCostTrueAndWritesStatistics) {
    EscolaDemo demo(false);
    demo.tab->GetEpoca()->SetSigla(QStringLiteral("T<1>"));
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    p.m_nIterIniciais = 300;
    p.m_bHeuristicaInicial = false;
    p.m_nTotalAvaliacoes = 2000;
    CNewSA sa(demo.tab.get(), &p, 0);
    CorreSA(sa, 11);
    EXPECT_GT(sa.GetIteracao(), 0);
    const CHorarioModulos& melhor = sa.GetMelhor();
    CHorarioModulos copia(melhor);
    CHorarioModulos::Valores v;
    EXPECT_EQ(melhor.GetCusto(), copia.CalculaCusto(v, -1));
    EXPECT_EQ(melhor.GetValores(), v);
    EscolaDemo::VerificaSolucao(demo.tab.get());
    // The best cost of the last chain is below the cost the chains started from.
    const std::vector<QStringList> linhas = LinhasCadeias(demo.pasta.path());
    ASSERT_GE(linhas.size(), 2u);
    const double inicio = linhas.front()[3].trimmed().toDouble();
    const double fim = linhas.back()[3].trimmed().toDouble();
    EXPECT_LT(fim, inicio);
    EXPECT_DOUBLE_EQ(fim, melhor.GetCusto() / 10.0);

    QFile f(QDir(demo.pasta.path()).filePath(QStringLiteral("T_1__000.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Tipo de Vizinhança_1: GeraVizinhoTurma_1, SubTipo de Vizinhança: "
                                        "GeraSolucaoAleatoria_1, Nº de Vizinhos: 1\r\n\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "\r\nIteração; Temperatura; Valor Médio; Valor Óptimo; Variância; Alfa;Moves; Aceites; Rejeitadas; "
        "NUM_EVAL_RESTRIÇÕES; NUM_EVAL_COMP; NUM_EVAL_INC; NUM_VIZ_IGUAIS; TOTAL_REPETITIONS; "
        "TEMPO\r\n0; ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nTempo decorrido: ")));
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_TRUE(QFile::exists(QDir(demo.pasta.path()).filePath(QStringLiteral("FValues_T_1__000.dat"))));
    EXPECT_TRUE(QFile::exists(QDir(demo.pasta.path()).filePath(QStringLiteral("Var.dat"))));
}

// With "Fixed Length" every chain is as long as the user asked, past the cap that otherwise
// ends chains at low temperature (33 moves on this school of 12 modules).
TEST(NewSA, FixedLengthChainsHaveTheUsersLength) {
    for (const int comprimento : {50, 10}) {
        EscolaSA s;
        s.param.m_bFixedLength = true;
        s.param.m_nChainLength = comprimento;
        s.param.m_nIterIniciais = 20;
        s.param.m_nTotalIteracoes = 4 * comprimento;
        s.param.m_nIterEstagnacao = -1;
        s.sa->SetSemente(5);
        s.sa->Start();
        s.sa->WaitFimExecucao();
        ASSERT_FALSE(s.sa->IsFalhada());
        const std::vector<int> cadeias = ComprimentosCadeias(s.pasta.path());
        EXPECT_EQ(cadeias, std::vector<int>(4, comprimento)) << comprimento;
    }
    // Without it the cap holds.
    EscolaSA s;
    s.param.m_nChainLength = 50;
    s.param.m_nIterIniciais = 20;
    s.param.m_nTotalIteracoes = 200;
    s.param.m_nIterEstagnacao = -1;
    s.sa->SetSemente(5);
    s.sa->Start();
    s.sa->WaitFimExecucao();
    const std::vector<int> cadeias = ComprimentosCadeias(s.pasta.path());
    ASSERT_FALSE(cadeias.empty());
    for (int n : cadeias)
        EXPECT_LE(n, 34);
}

// "Chain Length" 0 with "Fixed Length": each chain ends at its first accepted move, however many
// it rejected before (on the placed demo school some neighbours cost more, some do not).
TEST(NewSA, FixedLengthZeroEndsEachChainAtItsFirstAcceptedMove) {
    EscolaDemo demo;
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_nIterEstagnacao = -1;
    p.m_nIterIniciais = 100;
    p.m_nTotalIteracoes = 400;
    p.m_bFixedLength = true;
    p.m_nChainLength = 0;
    CNewSA sa(demo.tab.get(), &p, 0);
    CorreSA(sa, 11);
    const std::vector<QStringList> linhas = LinhasCadeias(demo.pasta.path());
    ASSERT_GT(linhas.size(), 1u);
    int esperaram = 0;
    for (size_t i = 1; i < linhas.size(); ++i) {
        // The chain's length, accepted and rejected moves.
        const int n = linhas[i][6].trimmed().toInt();
        const int aceites = linhas[i][7].trimmed().toInt();
        const int rejeitadas = linhas[i][8].trimmed().toInt();
        EXPECT_EQ(aceites, 1) << i;
        EXPECT_EQ(n, rejeitadas + 1) << i;
        if (rejeitadas > 0)
            ++esperaram;
    }
    EXPECT_GT(esperaram, 0) << "no chain rejected a move before its accepted one";
}

// A frozen walk: one lesson on the class's forbidden hour 1 of a day of two hours, where hour 2 is
// forbidden to the teacher as well, so that every neighbour costs more (3 against 6, or the lesson
// unplaced). The one-step sample has no spread, so the temperature is 0 and no chain accepts a
// move: each chain's mean is the cost it stayed at, and the stop rule counts them as steady. The
// first chain is compared with the start's mean 0, so the run ends at the 51st chain, with a fixed
// length and at the chain cap (3 moves with one module) alike; a fixed length of 0, which waits for
// an accepted move, ends its chains at that cap.
TEST(NewSA, ChainsThatAcceptNothingKeepTheCostAsTheirMeanAndEndByTheRule) {
    struct Caso {
        bool fixa;
        int comprimento, cadeia;
    };
    for (const Caso caso : {Caso{true, 10, 10}, Caso{false, 3, 3}, Caso{true, 0, 3}}) {
        CandidatoEscola e(1, 2);
        for (int i = 0; i < ParamOptimizacao::NumPesos; ++i)
            e.Param().SetPeso(i, 0);
        e.Param().SetPeso(ParamOptimizacao::PesoTurmaTemposProib, 3);
        e.Param().SetPeso(ParamOptimizacao::PesoDocTemposProib, 3);
        e.Param().SetPeso(ParamOptimizacao::PesoTotal, 100);
        e.turma->SetProibicao(1, 1);
        e.turma->SetProibicao(1, 2);
        e.prof->SetProibicao(1, 2);
        e.AddModulo(e.disc, 1, 1, 1);
        e.escola.solucao->SetParametros(e.escola.tab.GetParametros());
        QTemporaryDir pasta;
        CSAParam p;
        CNewSA::SetDefaultsIterativa(p); // stop rule: 50 steady chains within 0.25 %
        p.LimpaProcedimentos();
        p.AddProcedimento(CHorarioModulosUtil::GeraSolucaoAleatoria1Id);
        p.m_nIterIniciais = 1;
        p.m_bFixedLength = caso.fixa;
        p.m_nChainLength = caso.comprimento;
        CNewSA sa(&e.escola.tab, &p, 0);
        sa.SetPastaEstatisticas(pasta.path());
        CorreSA(sa, 9);
        EXPECT_EQ(sa.GetTemperatura(), 0.0);
        EXPECT_EQ(sa.GetCorrente()->GetCusto(), 3);

        // Per chain (the start row left out): iterations at its end, mean, variance, length,
        // accepted moves and lowest cost.
        std::vector<QString> cadeias;
        const std::vector<QStringList> linhas = LinhasCadeias(pasta.path());
        for (size_t i = 1; i < linhas.size(); ++i) {
            QStringList campos;
            for (int k : {0, 2, 4, 6, 7, 15})
                campos << linhas[i][k].trimmed();
            cadeias.push_back(campos.join(QLatin1Char(' ')));
        }
        std::vector<QString> esperadas;
        for (int i = 1; i <= 51; ++i)
            esperadas.push_back(
                QStringLiteral("%1 0.300000 0.000000 %2 0 0.300000").arg(i * caso.cadeia).arg(caso.cadeia));
        EXPECT_EQ(cadeias, esperadas) << caso.fixa << " " << caso.comprimento;
        EXPECT_EQ(sa.GetIteracao(), 51 * caso.cadeia);
        EXPECT_DOUBLE_EQ(sa.GetCustoMedio(), 0.3);
        EXPECT_EQ(sa.GetEstagnacao(), 50);
    }
}

TEST(NewSA, InterruptedRunStillClosesItsFiles) {
    EscolaDemo demo;
    CSAParam p;
    CNewSA::SetDefaultsIterativa(p);
    p.m_sNomeEpoca = QStringLiteral("Exp");
    p.m_nIterIniciais = 100;
    CNewSA sa(demo.tab.get(), &p, 4);
    sa.Stop(1); // stopped before it starts: it samples nothing more and closes
    CorreSA(sa, 3);
    QFile f(QDir(demo.pasta.path()).filePath(QStringLiteral("Exp_004.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Tempo decorrido: ")));
    EscolaDemo::VerificaSolucao(demo.tab.get());
}

} // namespace
