// Runs one of the optimiser's placements or searches on any ORVO database (or on the demo school)
// for one or more seeds and prints one JSON line per run: seconds (elapsed and of processor),
// incremental evaluations per processor second, iterations, heap allocations of the run's thread per
// iteration, unplaced time units, hard violations (every placed module tested again at its own position), the
// cost per criterion and in total, and a digest of the final positions (equal digests: the same timetable).
// Bad arguments print the usage and end with 2; a database that cannot be opened ends with 1.
#include "BenchComum.h"
#include "DigestSolucao.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/candidato/VerificacaoCusto.h"
#include "optim/search/DeterministicAlgo.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/NewSA.h"
#include "optim/search/TabuSearch.h"
#include "platform/DateTime.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

namespace {

// Nothing ties this text to the code: a change to Definicoes, to the ranges in PreparaBlocos or to
// the figures in BlocoLote has to be made here by hand as well.
const char* const Uso = R"(Uso: bench_escola (BASE | --demo small|normal|large [--placed]) ALGORITMO [opções]

Corre ALGORITMO na época aberta da base de dados BASE (ou na escola de demonstração,
escrita numa pasta temporária) e escreve uma linha JSON por semente.

ALGORITMO:
  greedy          colocação gulosa dos módulos por colocar
  deterministic   colocação determinística: --mode 1 (inicial) ou 2 (incremental, --class SIGLA)
  hc              hill climbing: --method 1..5
  neutral         neutral walk: --neutrality PERCENTAGEM
  sa              simulated annealing (valores de "I&terativa" por omissão; --defaults para os do bloco)
  tabu            pesquisa tabu: --rule 1..6
  batch           o lote por omissão: colocação gulosa e hill climbing 3, GeraVizinhoTurma,
                  20 vizinhos, 200 iterações sem melhoria

Gerais:
  --term SIGLA            época a abrir (por omissão a aberta)
  --seeds L               sementes separadas por vírgulas (por omissão 1)
  --evaluations N         orçamento em avaliações incrementais (sa, testado no fim de cada cadeia,
                          e sem a regra de estagnação salvo --stagnation; hc --method 5)
  --seconds S             orçamento em segundos (qualquer algoritmo: a execução é interrompida)
  --save NOME             grava cada resultado numa nova época (NOME, ou NOME_<semente> com várias)
  --stats PASTA           pasta dos ficheiros de estatísticas do annealing (por omissão temporária)
  --loop-allocations      com --seconds S: as alocações da execução entre S/3 e 2S/3, já no ciclo
                          da pesquisa (sem o início nem a escrita do resultado na solução)

Comuns a hc, neutral, sa e tabu:
  --procedures L          procedimentos de vizinhança (índices 0..14 ou nomes), separados por vírgulas
  --neighbours N          vizinhos por iteração
  --initial-procedure P   procedimento do passeio / amostra inicial
  --walk N                passos do passeio (amostra) inicial
  --heuristic 0|1         colocar os módulos por colocar depois do passeio (TSSA no annealing)
  --rotation N            iterações sem melhoria que rodam a lista de procedimentos
  --total-iterations N    limite de iterações
  --integral              custo integral
  --restore-current       devolve a solução corrente em vez da melhor

hc e neutral:
  --method N  --iterations N (sem melhoria)  --restarts N  --random-neighbour  --neutrality P
sa:
  --defaults  --fixed-length N  --adaptive 0|1  --alfa-min X  --alfa-max X
  --stagnation N  --variation P  --local-min 10|11|12  --extension  --criterion-equilibrium
tabu:
  --rule N  --tenure-min N  --tenure-max N  --cycles N  --cycles-without-improvement N
)";

// Returns the exit code for bad arguments, so that main can end with "return Usage(...)". With an
// empty text only the usage is printed.
int Usage(const QString& erro) {
    if (!erro.isEmpty())
        std::fprintf(stderr, "bench_escola: %s\n", qPrintable(erro));
    std::fputs(Uso, stderr);
    return 2;
}

using Relogio = std::chrono::steady_clock;

// The process's processor time: while a run goes on only its worker works (the main thread
// waits), so rates per processor second hold on a machine that others load too.
double SegundosCpu() {
    timespec t{};
    // This clock adds up the time of all the threads of the process, which is why the main thread
    // can read the worker's time from outside.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- Arguments.

struct Opcoes {
    QString base;
    QString demo;
    bool colocada = false;
    QString algoritmo;
    QString epoca;
    // One run with seed 1 when --seeds is absent; the list given there replaces this entry.
    std::vector<uint32_t> sementes{1};
    // Zero means no budget, here and in 'segundos'. The parser refuses a zero from the user, so
    // the two cases cannot be confused.
    long long avaliacoes = 0;
    double segundos = 0;
    QString gravar;
    QString pastaEstatisticas;
    bool alocacoesCiclo = false;
    std::map<QString, QString> valores; // the algorithm's own options
};

// On failure 'v' is overwritten with 0, not left as it was. Callers therefore read into a scratch
// variable or give up at once.
bool LeInteiro(const QString& texto, long long& v) {
    bool ok = false;
    v = texto.toLongLong(&ok);
    return ok;
}

// Qt also reads "inf" and "nan" as numbers. They are refused here because a nan would pass the
// range tests in Leitor::Real: it is neither below the minimum nor above the maximum.
bool LeReal(const QString& texto, double& v) {
    bool ok = false;
    v = texto.toDouble(&ok);
    return ok && std::isfinite(v);
}

// Options of the algorithms, with whether each takes a value, and which algorithms read it.
struct Definicao {
    // The name includes the dashes, and is also the key under which the value is kept in
    // Opcoes::valores. The algorithms are separated by single spaces, since the check in
    // LeArgumentos splits on them and compares whole words.
    const char* nome;
    bool valor;
    const char* algoritmos;
};

// Being listed here only gets an option through the parser. A new entry also needs a reader in
// PreparaBlocos, or it would be accepted without effect.
const Definicao Definicoes[] = {
    {"--mode", true, "deterministic"},
    {"--class", true, "deterministic"},
    {"--procedures", true, "hc neutral sa tabu"},
    {"--neighbours", true, "hc neutral sa tabu"},
    {"--initial-procedure", true, "hc neutral sa tabu"},
    {"--walk", true, "hc neutral sa tabu"},
    {"--heuristic", true, "hc neutral sa tabu"},
    {"--rotation", true, "hc neutral sa tabu"},
    {"--total-iterations", true, "hc neutral sa tabu"},
    {"--integral", false, "hc neutral sa tabu"},
    {"--restore-current", false, "hc neutral sa tabu"},
    {"--method", true, "hc"},
    {"--iterations", true, "hc neutral"},
    {"--restarts", true, "hc neutral"},
    {"--random-neighbour", false, "hc"},
    {"--neutrality", true, "neutral"},
    {"--defaults", false, "sa"},
    {"--fixed-length", true, "sa"},
    {"--adaptive", true, "sa"},
    {"--alfa-min", true, "sa"},
    {"--alfa-max", true, "sa"},
    {"--stagnation", true, "sa"},
    {"--variation", true, "sa"},
    {"--local-min", true, "sa"},
    {"--extension", false, "sa"},
    {"--criterion-equilibrium", false, "sa"},
    {"--rule", true, "tabu"},
    {"--tenure-min", true, "tabu"},
    {"--tenure-max", true, "tabu"},
    {"--cycles", true, "tabu"},
    {"--cycles-without-improvement", true, "tabu"},
};

// The result points into the static table, so it stays valid for the whole program. The general
// options, such as --seeds, are not in the table and give nullptr.
const Definicao* Procura(const QString& nome) {
    for (const Definicao& d : Definicoes) {
        if (nome == QLatin1String(d.nome))
            return &d;
    }
    return nullptr;
}

// Also tells a bare word apart in the parser: one of these names is the algorithm, another word is
// the database. A database file called "hc" has to be given as "./hc".
const QStringList Algoritmos{"greedy", "deterministic", "hc", "neutral", "sa", "tabu", "batch"};

// Empty when the arguments are complete; else why not.
QString LeArgumentos(const QStringList& args, Opcoes& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // Takes the next argument and moves 'i' past it, so the loop does not meet it again. It is
        // taken as it stands, even with a leading dash, which lets "--stagnation -1" through.
        const auto valor = [&](QString& v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--demo")) {
            if (!valor(o.demo) || !QStringList{"small", "normal", "large"}.contains(o.demo))
                return QStringLiteral("--demo quer small, normal ou large.");
        } else if (a == QLatin1String("--placed")) {
            o.colocada = true;
        } else if (a == QLatin1String("--term")) {
            if (!valor(o.epoca))
                return QStringLiteral("--term quer a sigla de uma época.");
        } else if (a == QLatin1String("--seeds")) {
            if (!valor(v))
                return QStringLiteral("--seeds quer uma lista de sementes.");
            // The default seed goes first, so "3,5" gives two runs and not three. An empty item,
            // as in "3,,5", is not a number and is refused.
            o.sementes.clear();
            for (const QString& s : v.split(QLatin1Char(','))) {
                long long n = 0;
                if (!LeInteiro(s, n) || n < 0 || n > 0xffffffffLL)
                    return QStringLiteral("Semente inválida: \"%1\".").arg(s);
                o.sementes.push_back(static_cast<uint32_t>(n));
            }
        } else if (a == QLatin1String("--evaluations")) {
            // The upper limit keeps the budget within an int (at most 2147483647), to which
            // PreparaBlocos converts it.
            if (!valor(v) || !LeInteiro(v, o.avaliacoes) || o.avaliacoes < 1 || o.avaliacoes > 2000000000)
                return QStringLiteral("--evaluations quer um inteiro positivo.");
        } else if (a == QLatin1String("--seconds")) {
            if (!valor(v) || !LeReal(v, o.segundos) || o.segundos <= 0)
                return QStringLiteral("--seconds quer um número positivo.");
        } else if (a == QLatin1String("--save")) {
            if (!valor(o.gravar) || o.gravar.trimmed().isEmpty())
                return QStringLiteral("--save quer o nome da nova época.");
        } else if (a == QLatin1String("--loop-allocations")) {
            o.alocacoesCiclo = true;
        } else if (a == QLatin1String("--stats")) {
            if (!valor(o.pastaEstatisticas))
                return QStringLiteral("--stats quer uma pasta.");
        } else if (const Definicao* d = Procura(a)) {
            // An option without a value is stored as "1", so that its presence in the map is what
            // counts. When an option is repeated, the last value stays.
            if (d->valor && !valor(v))
                return QStringLiteral("%1 quer um valor.").arg(a);
            o.valores[a] = d->valor ? v : QStringLiteral("1");
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("Opção desconhecida: \"%1\".").arg(a);
        } else if (o.base.isEmpty() && o.demo.isEmpty() && !Algoritmos.contains(a)) {
            // Reached only while neither a database nor --demo has been seen. With --demo first, a
            // stray word falls through to the error below; with the database first, the test after
            // the loop finds both.
            o.base = a;
        } else if (o.algoritmo.isEmpty() && Algoritmos.contains(a)) {
            o.algoritmo = a;
        } else {
            return QStringLiteral("Argumento a mais: \"%1\".").arg(a);
        }
    }
    // The two sides are equal when both are missing and also when both are given, so this one test
    // asks for exactly one of them.
    if (o.base.isEmpty() == o.demo.isEmpty())
        return QStringLiteral("Indique uma base de dados ou --demo.");
    if (o.algoritmo.isEmpty())
        return QStringLiteral("Falta o algoritmo.");
    // Left until after the loop because options may come before the algorithm's name. Procura
    // cannot give nullptr here: only names it found became keys of the map.
    for (const auto& [nome, v] : o.valores) {
        const QStringList algs = QString::fromLatin1(Procura(nome)->algoritmos).split(QLatin1Char(' '));
        if (!algs.contains(o.algoritmo))
            return QStringLiteral("A opção %1 não serve para %2.").arg(nome, o.algoritmo);
    }
    if (o.alocacoesCiclo && o.segundos <= 0)
        return QStringLiteral("--loop-allocations quer --seconds.");
    // The count comes before the index because operator[] would add an empty --method to the map
    // when the option is absent.
    if (o.avaliacoes > 0 && o.algoritmo != QLatin1String("sa") &&
        !(o.algoritmo == QLatin1String("hc") && o.valores.count(QStringLiteral("--method")) &&
          o.valores[QStringLiteral("--method")] == QLatin1String("5")))
        return QStringLiteral("--evaluations só serve para sa e hc --method 5; use --seconds.");
    return QString();
}

// ---- Parameter blocks from the options.

class Leitor {
public:
    // Keeps a reference, so the options must outlive the reader. The readers are meant to be
    // chained with &&: the first bad value stops the chain and its message is the one GetErro
    // gives.
    explicit Leitor(const Opcoes& o) : m_o(o) {}
    bool Tem(const char* nome) const { return m_o.valores.count(QString::fromLatin1(nome)) > 0; }
    // Each reader leaves the target unchanged when the option is absent; false for a bad value.
    bool Inteiro(const char* nome, int& alvo, int minimo, int maximo) {
        if (!Tem(nome))
            return true;
        long long v = 0;
        // The range is tested on the 64-bit value, before the conversion to int, so 4294967297 is
        // refused instead of turning into 1.
        if (!LeInteiro(Texto(nome), v) || v < minimo || v > maximo)
            return Erro(QStringLiteral("%1 quer um inteiro de %2 a %3.")
                            .arg(QLatin1String(nome))
                            .arg(minimo)
                            .arg(maximo));
        alvo = static_cast<int>(v);
        return true;
    }
    bool Real(const char* nome, double& alvo, double minimo, double maximo) {
        if (!Tem(nome))
            return true;
        double v = 0;
        if (!LeReal(Texto(nome), v) || v < minimo || v > maximo)
            return Erro(QStringLiteral("%1 quer um número de %2 a %3.")
                            .arg(QLatin1String(nome))
                            .arg(minimo)
                            .arg(maximo));
        alvo = v;
        return true;
    }
    bool Logico(const char* nome, bool& alvo) {
        if (!Tem(nome))
            return true;
        const QString t = Texto(nome);
        if (t != QLatin1String("0") && t != QLatin1String("1"))
            return Erro(QStringLiteral("%1 quer 0 ou 1.").arg(QLatin1String(nome)));
        alvo = t == QLatin1String("1");
        return true;
    }
    bool Procedimento(const char* nome, int& alvo) {
        if (!Tem(nome))
            return true;
        const int p = IndiceProcedimento(Texto(nome));
        if (p < 0)
            return Erro(QStringLiteral("Procedimento desconhecido: \"%1\".").arg(Texto(nome)));
        alvo = p;
        return true;
    }
    bool Procedimentos(CAlgoritmoParam& p) {
        if (!Tem("--procedures"))
            return true;
        // Cleared only once the option is known to be present: the given list replaces the default
        // procedure that PreparaBlocos put in, and without the option that default stays.
        p.LimpaProcedimentos();
        for (const QString& s : Texto("--procedures").split(QLatin1Char(','))) {
            const int i = IndiceProcedimento(s);
            if (i < 0)
                return Erro(QStringLiteral("Procedimento desconhecido: \"%1\".").arg(s));
            p.AddProcedimento(i);
        }
        return true;
    }
    // The options every iterative block shares.
    bool Comuns(CAlgoritmoParam& p) {
        // Values read before a bad one are already in the block when the chain stops. That does no
        // harm because PreparaBlocos then returns the error and main ends without using the block.
        return Procedimentos(p) && Inteiro("--neighbours", p.m_nVizinhos, 1, 100000) &&
               Procedimento("--initial-procedure", p.m_nProcedimentoInicial) &&
               Inteiro("--walk", p.m_nIterIniciais, 0, 2000000000) &&
               Logico("--heuristic", p.m_bHeuristicaInicial) &&
               Inteiro("--rotation", p.m_nIterSemMelhoria, 0, 2000000000) &&
               Inteiro("--total-iterations", p.m_nTotalIteracoes, -1, 2000000000) &&
               Marca("--integral", p.m_bCustoIntegral) && Marca("--restore-current", p.m_bReporCorrente);
    }
    // Returns true in both cases only so that it fits in the && chains. It can switch a mark on
    // but not off: without the option the block keeps its own default.
    bool Marca(const char* nome, bool& alvo) {
        if (Tem(nome))
            alvo = true;
        return true;
    }
    const QString& GetErro() const { return m_sErro; }

private:
    // Throws when the option is absent, so each caller asks Tem first.
    QString Texto(const char* nome) const { return m_o.valores.at(QString::fromLatin1(nome)); }
    static int IndiceProcedimento(const QString& s) {
        bool ok = false;
        // Text that reads as an integer is taken as an index and is not looked up as a name, so a
        // number out of range gives -1 at once. Callers treat a negative result as unknown.
        const int n = s.toInt(&ok);
        if (ok)
            return n >= 0 && n < CAlgoritmoParam::NumProcedimentos ? n : -1;
        return CAlgoritmoParam::GetProcedimentoIndex(s);
    }
    // Returns false so that a reader can record its message and fail in a single return statement.
    bool Erro(const QString& texto) {
        m_sErro = texto;
        return false;
    }
    const Opcoes& m_o;
    QString m_sErro;
};

struct Blocos {
    // Only what the chosen algorithm uses is filled in: 'hc' serves hc, neutral and batch, while
    // 'modo' and 'turma' belong to the deterministic placement.
    CHCParam hc;
    CSAParam sa;
    CTSParam ts;
    int modo = 1;
    QString turma;
};

// The batch file of the main job, as COrvoBatch builds it.
void BlocoLote(CHCParam& p) {
    p.m_nMetodo = CHCParam::METODO_ALEATORIO_NAO_ASCENDENTE;
    p.m_nIterIniciais = 0;
    p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurmaId);
    p.m_bHeuristicaInicial = true;
    // This figure and the 200 below are repeated in the usage text under "batch". The command line
    // cannot change them: this algorithm appears in no entry of Definicoes.
    p.m_nVizinhos = 20;
    p.m_nIterSemMelhoriaHC = 200;
    p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoriaId;
    p.m_nArranques = 0;
    p.m_bCustoIntegral = false;
}

// Each branch first sets the benchmark's defaults, then lets the options overwrite them, and last
// applies the rules that join several values. Empty when all is well; greedy has no parameters and
// passes through untouched.
QString PreparaBlocos(const Opcoes& o, Blocos& b) {
    Leitor l(o);
    bool ok = true;
    if (o.algoritmo == QLatin1String("deterministic")) {
        ok = l.Inteiro("--mode", b.modo, 1, 2);
        if (ok && l.Tem("--class"))
            b.turma = o.valores.at(QStringLiteral("--class"));
        // Only the presence of the class can be tested now; main checks that it exists once the
        // database is open. In mode 1 a given class is stored, but CriaOptimizador does not look
        // at it.
        if (ok && b.modo == 2 && b.turma.isEmpty())
            return QStringLiteral("--mode 2 quer --class SIGLA.");
    } else if (o.algoritmo == QLatin1String("batch")) {
        BlocoLote(b.hc);
    } else if (o.algoritmo == QLatin1String("hc") || o.algoritmo == QLatin1String("neutral")) {
        CHCParam& p = b.hc;
        p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurmaId);
        // For neutral this choice is final, since the parser accepts --method only with hc. For hc
        // it is the default that --method may replace below.
        p.m_nMetodo = o.algoritmo == QLatin1String("neutral") ? CHCParam::METODO_NEUTRAL_WALK
                                                              : CHCParam::METODO_ALEATORIO_NAO_ASCENDENTE;
        p.m_nVizinhos = 10;
        p.m_nIterSemMelhoriaHC = 1000;
        ok = l.Comuns(p) && l.Inteiro("--method", p.m_nMetodo, 1, 5) &&
             l.Inteiro("--iterations", p.m_nIterSemMelhoriaHC, 0, 2000000000) &&
             l.Inteiro("--restarts", p.m_nArranques, -1, 1000000) &&
             l.Real("--neutrality", p.m_dPercentagemNeutralidade, 0, 100);
        if (ok && l.Tem("--random-neighbour"))
            p.m_bMelhorVizinho = false;
        // With a budget the same field holds evaluations instead of iterations without
        // improvement, and the mark says which. It overrides --iterations, so it has to come after
        // the options. The parser lets a budget reach this branch only for method 5.
        if (ok && o.avaliacoes > 0) {
            p.m_bContaAvaliacoes = true;
            p.m_nIterSemMelhoriaHC = static_cast<int>(o.avaliacoes);
        }
    } else if (o.algoritmo == QLatin1String("sa")) {
        CSAParam& p = b.sa;
        // Two starting points: the values of the iterative preset, or the block's own initial
        // values, to which one neighbourhood procedure is added here.
        if (!l.Tem("--defaults"))
            CNewSA::SetDefaultsIterativa(p);
        else
            p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
        bool minimizacao = false;
        // Stands for "not given": Inteiro leaves it alone when --local-min is absent, and the
        // accepted values are 10 to 12.
        int local = -1;
        ok = l.Comuns(p) && l.Inteiro("--fixed-length", p.m_nChainLength, 1, 2000000000) &&
             l.Logico("--adaptive", p.m_bTemperaturaAdaptativa) && l.Real("--alfa-min", p.m_dAlfaMin, 0, 1) &&
             l.Real("--alfa-max", p.m_dAlfaMax, 0, 1) &&
             l.Inteiro("--stagnation", p.m_nIterEstagnacao, -1, 2000000000) &&
             l.Real("--variation", p.m_dVariacao, 0, 100) && l.Inteiro("--local-min", local, 10, 12) &&
             l.Marca("--extension", p.m_bExtensaoVizinhanca) &&
             l.Marca("--criterion-equilibrium", p.m_bEquilibrioCriterio);
        // The length alone would not turn the fixed chain on, so giving the option also sets the
        // mark.
        if (ok && l.Tem("--fixed-length"))
            p.m_bFixedLength = true;
        // Asking for a local minimisation also turns the neighbourhood extension on, whether or
        // not --extension was given.
        if (ok && local >= 0) {
            minimizacao = true;
            p.m_nProcedimentoLocal = local;
            p.m_bMinimizacaoLocal = minimizacao;
            p.m_bExtensaoVizinhanca = true;
        }
        if (ok && o.avaliacoes > 0) {
            p.m_nTotalAvaliacoes = static_cast<int>(o.avaliacoes);
            // The budget replaces the stagnation rule, which would otherwise have to hold too.
            if (!l.Tem("--stagnation"))
                p.m_nIterEstagnacao = -1;
        }
        // Compared after the reading because either limit may still be a default: --alfa-min alone
        // is tested against the maximum that the block already had.
        if (ok && p.m_dAlfaMin > p.m_dAlfaMax)
            return QStringLiteral("--alfa-min não pode passar --alfa-max.");
    } else if (o.algoritmo == QLatin1String("tabu")) {
        CTSParam& p = b.ts;
        // The defaults of this benchmark for the tabu search. They are set before Comuns, which
        // may replace the list of procedures, the initial procedure, the walk, the neighbours and
        // the total of iterations.
        p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
        p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
        p.m_nIterIniciais = 20;
        p.m_nVizinhos = 10;
        p.m_nCriterioTabu = 4;
        p.m_nIterMin = 0;
        p.m_nIterMax = 7;
        p.m_nCiclos = 1000;
        p.m_nCiclosSemMelhoria = 200;
        p.m_nTotalIteracoes = 5000;
        ok = l.Comuns(p) && l.Inteiro("--rule", p.m_nCriterioTabu, 1, 6) &&
             l.Inteiro("--tenure-min", p.m_nIterMin, 0, 2000000000) &&
             l.Inteiro("--tenure-max", p.m_nIterMax, 0, 2000000000) &&
             l.Inteiro("--cycles", p.m_nCiclos, 0, 2000000000) &&
             l.Inteiro("--cycles-without-improvement", p.m_nCiclosSemMelhoria, 0, 2000000000);
    }
    return ok ? QString() : l.GetErro();
}

// ---- Measures of a finished run.

struct Resultado {
    double segundos = 0;
    double segundosCpu = 0;
    long long iteracoes = 0;
    long long incrementais = 0;
    long long alocacoes = 0;
    // Empty when there was no time limit or the run ended before two thirds of it, which is not
    // the same as a window with no allocations.
    std::optional<long long> alocacoesJanela;
    // A sum of time units and not a count of modules: Mede adds to it, so it has to start from
    // zero.
    int porColocar = 0;
    int violacoes = 0;
    // In tenths: Escreve divides it by 10, so 1234 is printed as 123.4. The values per criterion
    // are printed as they stand.
    int custo = 0;
    CHorarioModulos::Valores valores{};
    std::string digest;
};

// Cost, unplaced time, hard violations and the digest of the solution the run wrote back.
void Mede(TabHora* tab, Resultado& r) {
    // Measures what the run left in the term's solution, through a population of one built anew
    // from 'tab', and not the optimiser's own candidate. A result that was not written back would
    // therefore show here.
    r.digest = demo::DigestSolucao(tab, r.custo, r.valores);
    CHorarioModulosPop pop(1, tab);
    CHorarioModulos& c = *pop.GetCandidato(0);
    for (int m = 0; m < c.GetNumModulos(); ++m)
        r.porColocar += c.GetTemposPorColocar(m);
    r.violacoes = ContaModulosInviaveis(c);
}

// Interrupts a run once its time is up, as the run window's "Inter&romper" does; gone at once
// when the run ends first. On its way it notes the allocations at a third and at two thirds of the
// time: between the two the run is in its loop, past its start and before its write-back.
class Cronometro {
public:
    // Without a limit no thread is started; Termina then has nothing to join and AlocacoesJanela
    // gives none. The optimiser is held by reference, so it must outlive this object.
    Cronometro(COptimiza& o, double segundos) {
        if (segundos <= 0)
            return;
        m_Thread = std::thread([this, &o, segundos] {
            std::unique_lock lock(m_Mutex);
            // Tested on each wake-up, and before the first wait too, so neither a spurious wake-up
            // nor a run that ended before this thread got going is misread.
            const auto fim = [this] { return m_bFim; };
            const auto t0 = Relogio::now();
            // With 30 seconds the readings come at 10 and 20 and the stop at 30. The three
            // deadlines are counted from t0, so a late wake-up does not push back the ones after
            // it.
            const auto terco =
                std::chrono::duration_cast<Relogio::duration>(std::chrono::duration<double>(segundos / 3));
            if (m_Cond.wait_until(lock, t0 + terco, fim))
                return;
            m_Alocacoes[0] = g_Alocacoes.load();
            if (m_Cond.wait_until(lock, t0 + 2 * terco, fim))
                return;
            m_Alocacoes[1] = g_Alocacoes.load();
            // Set only after the second reading, so a difference is not made from one reading and
            // a zero.
            m_bJanela = true;
            // False means that the time ran out with the run still going. Stop is called with the
            // mutex held, so a Termina arriving meanwhile waits for it, and the optimiser cannot
            // be destroyed during the call.
            if (!m_Cond.wait_until(lock, t0 + 3 * terco, fim))
                o.Stop(1);
        });
    }
    ~Cronometro() { Termina(); }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

    // May be called twice: the second time there is no thread left to join. CorreUma calls it to
    // read the window afterwards, and the destructor calls it again to cover an exception in
    // between.
    void Termina() {
        {
            // The flag changes under the mutex, so the thread cannot miss it between testing it
            // and going to sleep. The lock ends with this block, because the join below would
            // otherwise wait for a thread that needs the mutex to wake.
            std::lock_guard lock(m_Mutex);
            m_bFim = true;
        }
        m_Cond.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // The allocations between a third and two thirds of the time; none when the run ended before.
    std::optional<long long> AlocacoesJanela() const {
        // Reads without the mutex, so it is to be called after Termina: the join is what makes the
        // thread's readings visible here.
        return m_bJanela ? std::optional<long long>(m_Alocacoes[1] - m_Alocacoes[0]) : std::nullopt;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bFim = false;
    bool m_bJanela = false;
    long long m_Alocacoes[2] = {0, 0};
    std::thread m_Thread;
};

// Greedy placement as an optimiser, so that it runs, is timed and stops like the others.
class CColocacaoGulosa : public COptimiza {
public:
    // The members are built in the order they are declared, and that order matters: m_c refers to
    // a candidate inside m_Pop, and m_Util is given m_c and its dimensions.
    explicit CColocacaoGulosa(TabHora* tab)
        : COptimiza(&tab->GetParametros(), nullptr), m_pTab(tab), m_Pop(1, tab), m_c(*m_Pop.GetCandidato(0)),
          m_Util(this, &m_c, m_c.GetNumDias(), m_c.GetNumHoras(), &GetAleatorio()) {}
    // The stop has to come here, while m_Pop and m_Util still exist, because Run works on them. By
    // the time the base class is destroyed they are already gone.
    ~CColocacaoGulosa() override { CThinThread::Stop(); }
    // The placing is done on the candidate alone. The last line copies it to the term's modules,
    // which is where Mede looks, and the evaluations are added up before that for Incrementais to
    // read.
    void Run() override {
        m_Util.ColocaModulosPorColocar(m_c);
        AcumulaAvaliacoes(m_c);
        m_c.CopyToModulos(m_pTab->GetSolucao()->GetModulos());
    }
    void Stop(uint8_t valor) override {
        // The placing loop runs inside m_Util, so the request has to be passed on to it as well. A
        // zero clears the request there.
        COptimiza::Stop(valor);
        m_Util.SetStop(valor != 0);
    }

private:
    TabHora* m_pTab;
    CHorarioModulosPop m_Pop;
    CHorarioModulos& m_c;
    CHorarioModulosUtil m_Util;
};

// The run's optimiser, built from the blocks (on the caller's thread: the population is built here).
std::unique_ptr<COptimiza> CriaOptimizador(const Opcoes& o, Blocos& b, TabHora* tab, const QString& pasta) {
    const QString& a = o.algoritmo;
    if (a == QLatin1String("greedy"))
        return std::make_unique<CColocacaoGulosa>(tab);
    if (a == QLatin1String("deterministic")) {
        // The parameters belong to 'tab' and live on from seed to seed, so the class is cleared
        // before it is perhaps set again.
        tab->GetParametros().SetTurmaIncremental(nullptr);
        if (b.modo == 2) {
            // The class is looked up by name for every run, after CorreUma has reloaded the
            // lessons, instead of keeping a pointer from an earlier run. The list may hold null
            // entries.
            for (TurmaHorario* t : tab->GetSolucao()->GetTurmas()) {
                if (t && t->GetNome() == b.turma)
                    tab->GetParametros().SetTurmaIncremental(t);
            }
        }
        return std::make_unique<CDeterministicAlgo>(tab, nullptr);
    }
    // This optimiser and the ones below get the address of a block in 'b', so 'b' has to stay
    // alive as long as they do. In CorreUma it is a parameter, which outlives the optimiser.
    if (a == QLatin1String("neutral"))
        return std::make_unique<CNeutralWalk>(tab, &b.hc, 0);
    if (a == QLatin1String("hc") || a == QLatin1String("batch"))
        return std::make_unique<CHillClimbing>(tab, &b.hc, 0);
    if (a == QLatin1String("sa")) {
        auto sa = std::make_unique<CNewSA>(tab, &b.sa, 0);
        sa->SetPastaEstatisticas(pasta);
        return sa;
    }
    // What is left is tabu: LeArgumentos lets through only the names in Algoritmos, and the others
    // have returned above. A new algorithm without its own branch would end up here.
    return std::make_unique<CTabuSearch>(tab, &b.ts, 0);
}

// COptimiza is not asked for the count directly, so each kind of search is recognised by its
// class. The greedy placement matches none and gives 0, for which Escreve prints 0.000 allocations
// per iteration.
long long Iteracoes(const COptimiza& o) {
    if (const auto* sa = dynamic_cast<const CNewSA*>(&o))
        return sa->GetIteracao();
    if (const auto* ts = dynamic_cast<const CTabuSearch*>(&o))
        return ts->GetIteracoesFeitas();
    if (const auto* pl = dynamic_cast<const CPesquisaLocal*>(&o))
        return pl->GetIteracoes();
    return 0;
}

// The deterministic placement is counted on its candidate; the others are read from the totals of
// COptimiza, to which the greedy placement adds its own in Run.
long long Incrementais(const COptimiza& o) {
    if (const auto* d = dynamic_cast<const CDeterministicAlgo*>(&o))
        return d->GetCandidato()->GetNumAvaliacoesIncrementais();
    return o.GetAvaliacoes(COptimiza::AVALIACOES_INCREMENTAIS);
}

// One complete run for one seed. The blocks come by value, so whatever a run does to them does not
// reach the next seed.
Resultado CorreUma(const Opcoes& o, Blocos blocos, TabHora* tab, uint32_t semente, const QString& pasta) {
    // Every run starts from the lessons stored for the term.
    tab->RecarregaAulas();
    std::unique_ptr<COptimiza> opt = CriaOptimizador(o, blocos, tab, pasta);
    // Seed and mode are set before Start, while no worker is yet reading them.
    opt->SetSemente(semente);
    const bool deterministica = o.algoritmo == QLatin1String("deterministic");
    opt->SetModo(deterministica ? blocos.modo : COptimiza::MODO_ITERATIVO);
    Resultado r;
    // The three starting marks are taken after the optimiser has been built, so the time and the
    // allocations of building its population are not counted.
    const long long antes = g_Alocacoes.load();
    const auto t0 = Relogio::now();
    const double c0 = SegundosCpu();
    {
        // Lives only inside this block, so its thread has ended before the optimiser that it may
        // stop is destroyed.
        Cronometro limite(*opt, o.segundos);
        opt->Start();
        opt->WaitFimExecucao();
        // Joins the timer's thread, which has to be done before the window is read on the next
        // line.
        limite.Termina();
        r.alocacoesJanela = limite.AlocacoesJanela();
    }
    r.segundos = std::chrono::duration<double>(Relogio::now() - t0).count();
    r.segundosCpu = SegundosCpu() - c0;
    // The main thread only waits meanwhile: what was allocated is the run's.
    r.alocacoes = g_Alocacoes.load() - antes;
    // The counters live in the optimiser and have to be read before it is destroyed below.
    r.iteracoes = Iteracoes(*opt);
    r.incrementais = Incrementais(*opt);
    // Gone before Mede builds its own population, so that what is measured is only what the run
    // left in 'tab'.
    opt.reset();
    Mede(tab, r);
    return r;
}

// Writes the JSON by hand. 'campo' expects a value that is already valid JSON, so strings go
// through 'texto' while numbers and the nested object go in as they are.
void Escreve(const Opcoes& o, const QString& escola, uint32_t semente, const Resultado& r,
             const QString& gravada) {
    std::string linha = "{";
    char buf[256];
    const auto campo = [&](const char* nome, const std::string& valor) {
        // Longer than the opening brace means that a field is already there and needs a comma
        // after it.
        if (linha.size() > 1)
            linha += ", ";
        linha += "\"";
        linha += nome;
        linha += "\": ";
        linha += valor;
    };
    // Puts a backslash before quotes and backslashes, so that a file name or term holding one does
    // not end the string early: 5"A becomes 5\"A.
    const auto texto = [](const QString& s) {
        std::string t = "\"";
        for (const char ch : s.toStdString()) {
            if (ch == '"' || ch == '\\')
                t += '\\';
            t += ch;
        }
        return t + "\"";
    };
    // The buffer is shared by all the calls, which works because each result is copied into a
    // string before the next call.
    const auto numero = [&](double v, const char* fmt) {
        std::snprintf(buf, sizeof buf, fmt, v);
        return std::string(buf);
    };
    campo("escola", texto(escola));
    campo("algoritmo", texto(o.algoritmo));
    campo("semente", std::to_string(semente));
    campo("segundos", numero(r.segundos, "%.3f"));
    campo("segundos_cpu", numero(r.segundosCpu, "%.3f"));
    campo("iteracoes", std::to_string(r.iteracoes));
    campo("avaliacoes_incrementais", std::to_string(r.incrementais));
    // Per processor second and not per elapsed second: 120000 evaluations in 1.5 seconds of
    // processor give 80000. A run too short for the clock to notice gives 0 instead of a division
    // by zero.
    campo("incrementais_por_segundo",
          numero(r.segundosCpu > 0 ? r.incrementais / r.segundosCpu : 0.0, "%.0f"));
    campo("alocacoes", std::to_string(r.alocacoes));
    campo("alocacoes_por_iteracao",
          numero(r.iteracoes > 0 ? static_cast<double>(r.alocacoes) / static_cast<double>(r.iteracoes) : 0.0,
                 "%.3f"));
    // Needs both the request and a complete window. A run that ended before two thirds of its time
    // leaves these two fields out, so a reader of the line must not count on them.
    if (o.alocacoesCiclo && r.alocacoesJanela) {
        // Iterations of the window: a third of the run's, at its mean pace.
        campo("alocacoes_no_ciclo", std::to_string(*r.alocacoesJanela));
        // With 600 allocations in the window and 9000 iterations in the run, the window is taken
        // to hold 3000 iterations, which gives 0.200. It is an estimate that supposes an even
        // pace.
        campo("alocacoes_por_iteracao_no_ciclo",
              numero(r.iteracoes > 0
                         ? 3.0 * static_cast<double>(*r.alocacoesJanela) / static_cast<double>(r.iteracoes)
                         : 0.0,
                     "%.3f"));
    }
    campo("por_colocar", std::to_string(r.porColocar));
    campo("violacoes", std::to_string(r.violacoes));
    campo("custo", numero(r.custo / 10.0, "%.1f"));
    std::string criterios = "{";
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i) {
        // Criteria that cost nothing are left out, so a missing name means zero.
        if (r.valores[static_cast<size_t>(i)] == 0)
            continue;
        if (criterios.size() > 1)
            criterios += ", ";
        criterios += "\"";
        criterios += CriterioCusto::GetNome(i);
        criterios += "\": " + std::to_string(r.valores[static_cast<size_t>(i)]);
    }
    campo("criterios", criterios + "}");
    campo("digest", "\"" + r.digest + "\"");
    if (CVerificacaoCusto::IsActiva()) {
        // ORVO_VERIFICA_CUSTO=1: the checks of the incremental evaluation so far, and their differences.
        campo("verificacoes", std::to_string(CVerificacaoCusto::GetNumVerificacoes()));
        campo("diferencas", std::to_string(CVerificacaoCusto::GetNumDiferencas()));
    }
    // Present only when the result was saved: main clears the name after a failure.
    if (!gravada.isEmpty())
        campo("gravada", texto(gravada));
    // The closing brace comes from the format. The flush lets a program reading through a pipe
    // have each line as its run ends, and not only when the buffer fills.
    std::printf("%s}\n", linha.c_str());
    std::fflush(stdout);
}

// The short name must match exactly, and the first term that has it wins. Gives -1 when there is
// none; the list may hold null entries.
int NumEpocaPorSigla(TabHora& tab, const QString& sigla) {
    for (const auto& e : tab.GetEpocas()) {
        if (e && e->GetSigla() == sigla)
            return e->GetNumEpoca();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Opcoes o;
    if (const QString erro = LeArgumentos(app.arguments(), o); !erro.isEmpty())
        return Usage(erro);
    // Both steps on the arguments come before any database is made or opened, so a wrong option
    // ends at once with 2.
    Blocos blocos;
    if (const QString erro = PreparaBlocos(o, blocos); !erro.isEmpty())
        return Usage(erro);

    // Declared outside the try block, so the folder is removed only after 'tab' is gone; the demo
    // database lies in it.
    QTemporaryDir dir;
    QString caminho = o.base;
    QString escola = QFileInfo(o.base).fileName();
    if (!o.demo.isEmpty()) {
        // Normal needs no test of its own, since LeArgumentos accepts only the three names.
        const auto tamanho = o.demo == QLatin1String("small")   ? CDemoSchool::ESize::Small
                             : o.demo == QLatin1String("large") ? CDemoSchool::ESize::Large
                                                                : CDemoSchool::ESize::Normal;
        caminho = dir.filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        if (!CDemoSchool(tamanho).CreateDatabase(caminho, o.colocada, &erro)) {
            std::fprintf(stderr, "bench_escola: %s\n", qPrintable(erro));
            return 1;
        }
        escola = QStringLiteral("demo-%1%2").arg(o.demo, o.colocada ? QStringLiteral("-placed") : QString());
    } else if (!QFileInfo(caminho).isFile()) {
        return Usage(QStringLiteral("A base de dados \"%1\" não existe.").arg(caminho));
    }
    const QString pasta = o.pastaEstatisticas.isEmpty() ? dir.path() : o.pastaEstatisticas;

    try {
        TabHora tab(caminho, dir.path());
        if (!o.epoca.isEmpty()) {
            const int n = NumEpocaPorSigla(tab, o.epoca);
            if (n < 0)
                return Usage(QStringLiteral("A época \"%1\" não existe.").arg(o.epoca));
            tab.AbreEpoca(n);
        }
        if (!tab.GetSolucao() || !tab.GetEpoca()) {
            std::fprintf(stderr, "bench_escola: a base de dados não tem época aberta.\n");
            return 1;
        }
        // The term to which each run goes back. Saving and the next run both depend on it, so it
        // is noted before the first save.
        const int base = tab.GetEpoca()->GetNumEpoca();
        // Checked here because CriaOptimizador would otherwise find no match and leave the
        // incremental class null without a word.
        if (o.algoritmo == QLatin1String("deterministic") && blocos.modo == 2) {
            bool existe = false;
            for (TurmaHorario* t : tab.GetSolucao()->GetTurmas())
                existe = existe || (t && t->GetNome() == blocos.turma);
            if (!existe)
                return Usage(QStringLiteral("A turma \"%1\" não existe.").arg(blocos.turma));
        }
        int falhas = 0;
        for (uint32_t semente : o.sementes) {
            const Resultado r = CorreUma(o, blocos, &tab, semente, pasta);
            QString gravada;
            if (!o.gravar.isEmpty()) {
                // With "--save Teste --seeds 3,5" the terms are Teste_3 and Teste_5; with a single
                // seed the name is used as given.
                gravada =
                    o.sementes.size() > 1 ? QStringLiteral("%1_%2").arg(o.gravar).arg(semente) : o.gravar;
                // An OLE date counts days, with the time of day as the fraction, so rounding down
                // keeps the day alone: 45000.75 becomes 45000.
                const double hoje = std::floor(CDateTime::GetCurrentTime().GetOleDate());
                // A failed save does not end the program: the line is still printed, without its
                // "gravada" field, the remaining seeds run, and the exit code becomes 1.
                if (tab.GravaSolucaoNovaEpoca(base, gravada, hoje) < 0) {
                    std::fprintf(stderr, "bench_escola: a época \"%s\" não foi gravada.\n",
                                 qPrintable(gravada));
                    gravada.clear();
                    ++falhas;
                }
                // Done after a failed save too, so that the next seed reloads the lessons of the
                // starting term and not those of a term saved here.
                tab.AbreEpoca(base);
            }
            Escreve(o, escola, semente, r, gravada);
        }
        return falhas ? 1 : 0;
    } catch (const std::exception& e) {
        // Also ends the runs still to come when one seed throws; lines already printed stay valid,
        // as each was flushed.
        std::fprintf(stderr, "bench_escola: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "bench_escola: a base de dados não abriu.\n");
        return 1;
    }
}
