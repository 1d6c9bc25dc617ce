#include "optim/search/Optimiza.h"
#include "db/ADOException.h"
#include "model/DiscAtrib.h"
#include "model/LessonType.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/FabricaOptimiza.h"
#include "optim/search/OptimizaExecucao.h"
#include "optim/search/OptimizaObserver.h"
#include "store/StoreFixture.h"
#include "store/TabHora.h"
#include "support/RecordingMessageHandler.h"

#include <QPoint>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Collects the log as its pieces arrive; optionally slow, like a window that is busy.
class LogObserverOptimiza : public COptimizaObserver {
public:
    explicit LogObserverOptimiza(std::chrono::milliseconds atraso = std::chrono::milliseconds(0))
        : m_Atraso(atraso) {}

    void AppendLog(const QString& texto, bool) override {
        if (m_Atraso.count() > 0)
            std::this_thread::sleep_for(m_Atraso);
        std::lock_guard lock(m_Mutex);
        m_Pecas << texto;
    }
    void OnFimExecucao(bool interrompida) override {
        {
            std::lock_guard lock(m_Mutex);
            (interrompida ? m_nInterrompidas : m_nTerminadas)++;
        }
        m_Fim.notify_all();
    }
    void OnFalhaExecucao(const QString& motivo) override {
        {
            std::lock_guard lock(m_Mutex);
            m_Falhas << motivo;
        }
        m_Fim.notify_all();
    }
    // Waits for the run's end (finished, interrupted or failed), at most the bound; whether it came.
    bool EsperaFim(std::chrono::seconds limite) {
        std::unique_lock lock(m_Mutex);
        return m_Fim.wait_for(lock, limite,
                              [this] { return m_nTerminadas + m_nInterrompidas + m_Falhas.size() > 0; });
    }
    QStringList Falhas() const {
        std::lock_guard lock(m_Mutex);
        return m_Falhas;
    }
    QStringList Pecas() const {
        std::lock_guard lock(m_Mutex);
        return m_Pecas;
    }
    QString Texto() const { return Pecas().join(QString()); }
    int Terminadas() const {
        std::lock_guard lock(m_Mutex);
        return m_nTerminadas;
    }
    int Interrompidas() const {
        std::lock_guard lock(m_Mutex);
        return m_nInterrompidas;
    }

private:
    std::chrono::milliseconds m_Atraso;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Fim;
    QStringList m_Pecas;
    int m_nTerminadas = 0;
    int m_nInterrompidas = 0;
    QStringList m_Falhas;
};

// A run that does a given number of passes (or passes until stopped), writing one line each.
class PassosOptimiza : public COptimiza {
public:
    PassosOptimiza(CRegistoExecucao* owner, int passos, std::atomic<int>* execucoes = nullptr)
        : COptimiza(nullptr, owner), m_pExecucoes(execucoes ? execucoes : &m_nExecucoes), m_nPassos(passos) {}
    ~PassosOptimiza() override { CThinThread::Stop(); }

    void Run() override {
        ++*m_pExecucoes;
        for (int i = 0; m_nPassos < 0 || i < m_nPassos; ++i) {
            if (IsStopped())
                return;
            ++m_nFeitos;
            if (GetOwner())
                GetOwner()->AppendLog(QStringLiteral("passo\n"));
            {
                std::lock_guard lock(m_Mutex);
                m_bPrimeiro = true;
            }
            m_Cond.notify_all();
        }
    }
    void Stop(uint8_t valor) override {
        COptimiza::Stop(valor);
        // A pass that tested the stop byte before it was set may still finish; no other may start.
        m_nFeitosAoParar = m_nFeitos.load();
    }
    void EsperaPrimeiroPasso() {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_bPrimeiro; });
    }

    std::atomic<int> m_nExecucoes{0};
    std::atomic<int> m_nFeitos{0};
    std::atomic<int> m_nFeitosAoParar{-1};

private:
    std::atomic<int>* m_pExecucoes;
    int m_nPassos;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bPrimeiro = false;
};

COptimizaExecucao::FabricaOptimiza Passos(int n, PassosOptimiza** criado) {
    return [n, criado](TabHora*, CRegistoExecucao* owner) {
        auto o = std::make_unique<PassosOptimiza>(owner, n);
        *criado = o.get();
        return o;
    };
}

const QString Cabecalho = QStringLiteral("-------------------- Hill Climbing --------------------");

} // namespace

TEST(OptimizaTest, DeletedWithoutStartRunsNothing) {
    std::atomic<int> execucoes{0};
    auto o = std::make_unique<PassosOptimiza>(nullptr, 3, &execucoes);
    EXPECT_TRUE(o->IsRunning()); // the worker exists, idle
    o.reset();
    EXPECT_EQ(execucoes.load(), 0);
}

TEST(OptimizaTest, RunsOnceAndASecondStartIsANoOp) {
    PassosOptimiza o(nullptr, 2);
    o.SetModo(COptimiza::MODO_ITERATIVO); // without owner nothing is reported
    o.Start();
    o.WaitFimExecucao();
    o.Start();
    o.CThinThread::Stop(); // waits for the worker's loop to end
    EXPECT_EQ(o.m_nExecucoes.load(), 1);
    EXPECT_EQ(o.m_nFeitos.load(), 2);
    EXPECT_FALSE(o.IsRunning());
    EXPECT_EQ(o.GetModo(), COptimiza::MODO_NENHUM);
}

TEST(OptimizaTest, SameSeedSameNumbers) {
    PassosOptimiza a(nullptr, 0), b(nullptr, 0);
    a.SetSemente(1234u);
    b.SetSemente(1234u);
    EXPECT_EQ(a.SemeiaAleatorio(), 1234u);
    b.SemeiaAleatorio();
    for (int i = 0; i < 100; ++i) {
        const int x = a.GetAleatorio().Rand();
        EXPECT_EQ(x, b.GetAleatorio().Rand());
        EXPECT_GE(x, 0);
        EXPECT_LE(x, CGeradorAleatorio::RandMax);
    }
}

TEST(OptimizaTest, WorkerWithTimeOutRunsAtEveryTimeOutUntilStopped) {
    struct Periodico : CThinThread {
        std::mutex m;
        std::condition_variable c;
        int n = 0;
        ~Periodico() override { CThinThread::Stop(); }
        void DoWork() override {
            std::lock_guard lock(m);
            ++n;
            c.notify_all();
        }
    } p;
    p.CreateThread(1);
    {
        std::unique_lock lock(p.m);
        p.c.wait(lock, [&] { return p.n >= 3; });
    }
    p.Stop();
    EXPECT_FALSE(p.IsRunning());
    p.Stop(); // already ended: returns at once
}

TEST(OptimizaExecucaoTest, HeaderComesFirstAndTheEndLineLast) {
    TabHora tab;
    LogObserverOptimiza log;
    COptimizaExecucao run(&log);
    run.Init(&tab, nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
    PassosOptimiza* o = nullptr;
    ASSERT_TRUE(run.Start(Passos(3, &o), Cabecalho, true, COptimiza::MODO_ITERATIVO));
    EXPECT_TRUE(tab.IsOptimizacaoActiva());
    EXPECT_FALSE(run.Start(Passos(3, &o), Cabecalho, true, COptimiza::MODO_ITERATIVO)); // one run per window
    run.WaitFim();
    o->CThinThread::Stop();

    const QStringList pecas = log.Pecas();
    ASSERT_GE(pecas.size(), 6);
    EXPECT_EQ(pecas[0], Cabecalho + QStringLiteral("\r\n"));
    EXPECT_EQ(pecas[1], QStringLiteral("Valores Criticos (tempos das aulas > 90% tempos livres)\r\n"
                                       "----------------\r\n"));
    EXPECT_EQ(pecas[2], QStringLiteral("passo\n"));
    EXPECT_TRUE(pecas.last().startsWith(QStringLiteral("\r\n") + QString(41, QLatin1Char('-')) +
                                        QStringLiteral("\r\nFim da Colocação\r\nTempo decorrido: 00:00:")))
        << pecas.last().toStdString();
    EXPECT_TRUE(pecas.last().endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(log.Terminadas(), 1);
    EXPECT_EQ(log.Interrompidas(), 0);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(tab.IsOptimizacaoActiva());
}

TEST(OptimizaExecucaoTest, StopDuringARunReportsTheBreakAndEndsWithinOnePass) {
    for (auto atraso : {std::chrono::milliseconds(0), std::chrono::milliseconds(30)}) {
        ScopedMessageRecorder recorder;
        recorder->answer = IDYES;
        TabHora tab;
        LogObserverOptimiza log(atraso); // a slow window must not hang the interruption
        COptimizaExecucao run(&log);
        run.Init(&tab, nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
        PassosOptimiza* o = nullptr;
        ASSERT_TRUE(run.Start(Passos(-1, &o), Cabecalho, false, COptimiza::MODO_ITERATIVO));
        o->EsperaPrimeiroPasso();

        EXPECT_TRUE(run.CanBreakOptimizacao());
        EXPECT_EQ(recorder->questions, QStringList{QStringLiteral("Deseja interromper a otimização ?")});
        EXPECT_FALSE(run.IsRunning());
        EXPECT_TRUE(run.IsFinished());
        EXPECT_LE(o->m_nFeitos.load() - o->m_nFeitosAoParar.load(), 1);
        EXPECT_EQ(log.Interrompidas(), 1);
        EXPECT_EQ(log.Terminadas(), 0);
        const QString texto = log.Texto();
        EXPECT_FALSE(texto.contains(QStringLiteral("Fim da Colocação")));
        EXPECT_TRUE(
            texto.contains(QStringLiteral("\r\nInterrupção da otimização\r\nTempo decorrido: 00:00:")));
        // Once stopped, closing asks only the save question.
        recorder->answer = IDCANCEL;
        EXPECT_EQ(run.SaveModified(), COptimizaExecucao::FECHO_CANCELADO);
        EXPECT_EQ(recorder->questions.size(), 2);
    }
}

TEST(OptimizaExecucaoTest, DecliningTheInterruptionKeepsTheRunGoing) {
    ScopedMessageRecorder recorder;
    recorder->answer = IDNO;
    TabHora tab;
    LogObserverOptimiza log;
    COptimizaExecucao run(&log);
    run.Init(&tab, nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
    PassosOptimiza* o = nullptr;
    ASSERT_TRUE(run.Start(Passos(-1, &o), Cabecalho, false, COptimiza::MODO_ITERATIVO));
    o->EsperaPrimeiroPasso();
    EXPECT_FALSE(run.CanBreakOptimizacao());
    EXPECT_EQ(run.SaveModified(), COptimizaExecucao::FECHO_CANCELADO);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_FALSE(o->IsStopped());
    // Going away stops the run rather than waiting for an endless one.
}

namespace {

// A run that places one POR lesson of 7A at day 5, hour 1.
class AulaPor : public COptimiza {
public:
    AulaPor(TabHora* tab, CRegistoExecucao* owner) : COptimiza(nullptr, owner), m_pTab(tab) {}
    ~AulaPor() override { CThinThread::Stop(); }
    void Run() override {
        TurmaHorario* turma = m_pTab->GetTurmaHorario(QStringLiteral("7A"));
        DiscAtrib* por = turma->FindDiscNum(QStringLiteral("POR"), LessonType(1), 0);
        por->InsertAula(turma, 5, 1, nullptr, false);
        turma->InsertAula(por, 5, 1, nullptr, false);
    }

private:
    TabHora* m_pTab;
};

using FechoTest = StoreFixture;

} // namespace

// Closing an ended run asks once; yes writes its result into the term, no puts the stored lessons
// back, cancel keeps the result in memory; a write that fails keeps it too, with the run open.
TEST_F(FechoTest, ClosingAnEndedRunSavesDropsOrKeepsItsResult) {
    struct Caso {
        const char* nome;
        int resposta;
        bool falha;
        COptimizaExecucao::EFecho fecho;
        long long gravadas;
        int emMemoria;
    };
    const Caso casos[] = {
        {"sim", IDYES, false, COptimizaExecucao::FECHO_GRAVADO, 1, 1},
        {"não", IDNO, false, COptimizaExecucao::FECHO_DESCARTADO, 0, 0},
        {"cancelar", IDCANCEL, false, COptimizaExecucao::FECHO_CANCELADO, 0, 1},
        {"sim, gravação falhada", IDYES, true, COptimizaExecucao::FECHO_CANCELADO, 0, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        recorder->answer = caso.resposta;
        recorder->questions.clear();
        recorder->errors.clear();
        if (caso.falha)
            Exec("CREATE TRIGGER falha BEFORE INSERT ON Aulas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
        auto tab = Abre();
        COptimizaExecucao run(nullptr);
        run.Init(tab.get(), nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
        ASSERT_TRUE(
            run.Start([](TabHora* t, CRegistoExecucao* owner) { return std::make_unique<AulaPor>(t, owner); },
                      Cabecalho, false, COptimiza::MODO_INICIAL));
        run.GetOptimizador()->WaitFimExecucao();
        EXPECT_EQ(run.SaveModified(), caso.fecho);
        EXPECT_EQ(
            recorder->questions,
            QStringList{QStringLiteral(
                "Os horários foram alterados pela colocação automática.\nDeseja gravar as alterações ?")});
        EXPECT_EQ(Count("Aulas", "Disciplina='POR' AND Dia=5 AND Hora=1"), caso.gravadas);
        EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->IsOcupada(5, 1) ? 1 : 0, caso.emMemoria);
        EXPECT_EQ(recorder->errors.size(), caso.falha ? 1 : 0);
        if (caso.falha)
            Exec("DROP TRIGGER falha");
        Exec("DELETE FROM Aulas");
    }
}

namespace {

// A run that takes every lesson of 7A out and puts it back where it was (as a run writing its
// result back does), then moves one POR lesson when asked.
class ToqueAulas : public COptimiza {
public:
    ToqueAulas(TabHora* tab, CRegistoExecucao* owner, std::optional<std::pair<QPoint, QPoint>> move)
        : COptimiza(nullptr, owner), m_pTab(tab), m_Move(move) {}
    ~ToqueAulas() override { CThinThread::Stop(); }
    void Run() override {
        TurmaHorario* turma = m_pTab->GetTurmaHorario(QStringLiteral("7A"));
        for (int d = 1; d <= turma->GetNumDias(); ++d)
            for (int h = 1; h <= turma->GetNumHoras(); ++h) {
                const AulaList* aulas = turma->GetAulas(d, h);
                if (!aulas || aulas->empty())
                    continue;
                DiscAtrib* disc = aulas->front()->GetDiscAtrib();
                if (!m_pTab->ApagaAulas(nullptr, turma, d, h, 1, false, false))
                    continue;
                QPoint destino(d, h);
                if (m_Move && m_Move->first == QPoint(d, h))
                    destino = m_Move->second;
                m_pTab->PreencheHoras(turma, disc, nullptr, destino.x(), destino.y(), 1);
            }
    }

private:
    TabHora* m_pTab;
    std::optional<std::pair<QPoint, QPoint>> m_Move;
};

// The school with every lesson of 7A stored, without rooms: MAT at day 1 hours 1 and 2, day 2
// hours 1 and 2 and day 3 hour 1, POR at day 4 hour 1 and day 5 hour 1.
class FechoColocadasTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        for (auto [dia, hora] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}})
            Aula("7A", "MAT", dia, hora);
        Aula("7A", "POR", 4, 1);
        Aula("7A", "POR", 5, 1);
    }
};

} // namespace

// Closing a run asks only when its result differs from what is stored: a run with nothing to place,
// or one that took the lessons out and put them back, closes unasked, as after "Não"; one that
// moved a lesson asks.
TEST_F(FechoColocadasTest, ARunThatChangedNothingClosesWithoutAQuestion) {
    struct Caso {
        const char* nome;
        bool incremental;
        bool move;
        bool pergunta;
    };
    const Caso casos[] = {
        {"incremental sem nada por colocar", true, false, false},
        {"aulas retiradas e repostas", false, false, false},
        {"uma aula movida", false, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        recorder->questions.clear();
        recorder->answer = IDNO;
        auto tab = Abre();
        COptimizaExecucao run(nullptr);
        run.Init(tab.get(), nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
        std::optional<std::pair<QPoint, QPoint>> move;
        if (caso.move)
            move = std::pair{QPoint(4, 1), QPoint(4, 3)};
        if (caso.incremental) {
            ASSERT_TRUE(run.StartColocacaoIncremental());
        } else {
            ASSERT_TRUE(run.Start(
                [move](TabHora* t, CRegistoExecucao* owner) {
                    return std::make_unique<ToqueAulas>(t, owner, move);
                },
                Cabecalho, false, COptimiza::MODO_INICIAL));
        }
        run.GetOptimizador()->WaitFimExecucao();
        EXPECT_EQ(run.SaveModified(), COptimizaExecucao::FECHO_DESCARTADO);
        EXPECT_EQ(recorder->questions.size(), caso.pergunta ? 1 : 0)
            << recorder->questions.join(QLatin1Char('|')).toStdString();
        // Closed as after "Não": the stored lessons in memory, the database as it was.
        EXPECT_TRUE(tab->GetTurmaHorario(QStringLiteral("7A"))->IsOcupada(4, 1));
        EXPECT_EQ(Count("Aulas"), 7);
        EXPECT_FALSE(tab->IsOptimizacaoActiva());
    }
}

// "Sim" on closing a run writes the cells whose lessons the run changed, and no other: a lesson
// another program deleted meanwhile, and a forbidden hour it gave the teacher on the cell the run
// moved a lesson into, stay as that program saved them.
TEST_F(FechoColocadasTest, ARunsYesKeepsWhatAnotherProgramSavedMeanwhile) {
    auto tab = Abre();
    COptimizaExecucao run(nullptr);
    run.Init(tab.get(), nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
    ASSERT_TRUE(run.Start(
        [](TabHora* t, CRegistoExecucao* owner) {
            return std::make_unique<ToqueAulas>(t, owner, std::pair{QPoint(4, 1), QPoint(4, 3)});
        },
        Cabecalho, false, COptimiza::MODO_INICIAL));
    run.GetOptimizador()->WaitFimExecucao();
    // Another program, meanwhile.
    Exec("DELETE FROM Aulas WHERE Disciplina='MAT' AND Dia=3 AND Hora=1");
    Exec("INSERT INTO ProibicaoDocentes (NumEpoca, NumDoc, Dia, Hora, TipoHora) VALUES (1, 2, 4, 3, 0)");
    recorder->answer = IDYES;
    EXPECT_EQ(run.SaveModified(), COptimizaExecucao::FECHO_GRAVADO);
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(Count("Aulas", "Disciplina='POR' AND Dia=4 AND Hora=3"), 1);
    EXPECT_EQ(Count("Aulas", "Dia=4 AND Hora=1"), 0);
    EXPECT_EQ(Count("Aulas", "Dia=3 AND Hora=1"), 0);
    EXPECT_EQ(Count("ProibicaoDocentes", "NumDoc=2 AND Dia=4 AND Hora=3 AND TipoHora=0"), 1);
    EXPECT_EQ(Count("Aulas"), 6);
}

// A run that fails is shown as failed, never as finished, with its reason in the user's words;
// what it wrote into the solution before (a phase of a placement) is put back first, so that the
// timetables are as they were before the run, and the log says so.
TEST_F(FechoTest, ARunThatFailsAfterWritingPutsTheModulesBackAndSaysWhy) {
    struct Falha : COptimiza {
        Falha(TabHora* tab, CRegistoExecucao* owner) : COptimiza(nullptr, owner), m_pTab(tab) {}
        ~Falha() override { CThinThread::Stop(); }
        void Run() override {
            CSolucaoHorario* s = m_pTab->GetSolucao();
            GetOwner()->EscreveNaSolucao([s] {
                for (Modulo* m : s->GetModulos())
                    m->DesColoca();
            });
            throw std::invalid_argument("NumAulasDocente");
        }
        TabHora* m_pTab;
    };
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S1"));
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 2, QStringLiteral("S1"));
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 3, 4, QStringLiteral("S2"));
    auto tab = Abre();
    const auto posicoes = [&tab] {
        QStringList p;
        for (const Modulo* m : tab->GetSolucao()->GetModulos())
            p << QStringLiteral("%1 %2 %3").arg(m->GetDescricao()).arg(m->GetDia()).arg(m->GetHora());
        return p;
    };
    const QStringList antes = posicoes();
    const TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("7A"));
    ASSERT_TRUE(turma->IsOcupada(1, 1) && turma->IsOcupada(3, 4));
    LogObserverOptimiza log;
    COptimizaExecucao run(&log);
    run.Init(tab.get(), nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
    ASSERT_TRUE(
        run.Start([](TabHora* t, CRegistoExecucao* owner) { return std::make_unique<Falha>(t, owner); },
                  Cabecalho, false, COptimiza::MODO_ITERATIVO));
    run.WaitFim();
    const QString motivo =
        QStringLiteral("erro interno (NumAulasDocente).\n") + COptimizaExecucao::TextoReposicao;
    EXPECT_EQ(log.Falhas(), QStringList{motivo});
    EXPECT_EQ(log.Terminadas(), 0);
    EXPECT_EQ(log.Interrompidas(), 0);
    EXPECT_FALSE(log.Texto().contains(QStringLiteral("Fim da Colocação")));
    EXPECT_TRUE(log.Pecas().last().contains(QStringLiteral("A colocação falhou: ") + motivo))
        << log.Texto().toStdString();
    EXPECT_TRUE(run.IsFinished());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(tab->IsOptimizacaoActiva());
    EXPECT_FALSE(tab->IsOptimizacaoEmCurso());
    EXPECT_EQ(posicoes(), antes);
    EXPECT_TRUE(turma->IsOcupada(1, 1) && turma->IsOcupada(1, 2) && turma->IsOcupada(3, 4));
}

// The reason of a failed run in the user's words, whatever the work threw.
TEST(OptimizaTest, TheReasonOfAFailureIsSaidInTheUsersWords) {
    struct Caso {
        std::function<void()> lanca;
        const char* motivo;
    };
    const Caso casos[] = {
        {[] { throw std::bad_alloc(); }, "memória insuficiente"},
        {[] { throw std::invalid_argument("NumAulasTurma"); }, "erro interno (NumAulasTurma)"},
        {[] { throw 7; }, "erro interno"},
        {[] { throw CADOException(5, QStringLiteral("disco cheio")); }, "erro na base de dados: disco cheio"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.motivo);
        struct Falha : COptimiza {
            explicit Falha(std::function<void()> lanca)
                : COptimiza(nullptr, nullptr), m_Lanca(std::move(lanca)) {}
            ~Falha() override { CThinThread::Stop(); }
            void Run() override { m_Lanca(); }
            std::function<void()> m_Lanca;
        } o(caso.lanca);
        o.Start();
        o.WaitFimExecucao();
        EXPECT_TRUE(o.IsFalhada());
        EXPECT_EQ(o.GetMotivoFalha(), QString::fromUtf8(caso.motivo));
    }
}

TEST(OptimizaTest, AnErrorEndsTheRunAsFailed) {
    struct Falha : COptimiza {
        Falha() : COptimiza(nullptr, nullptr) {}
        ~Falha() override { CThinThread::Stop(); }
        void Run() override { throw std::runtime_error("sem memória"); }
    } o;
    o.Start();
    o.WaitFimExecucao();
    EXPECT_TRUE(o.IsFalhada());
}

// A school without lessons gives every algorithm nothing to place or improve: the run ends at
// once, says so in its log and reports its end, however many iterations it was given.
TEST_F(FechoTest, ARunWithNothingToPlaceOrImproveEndsAtOnceAndSaysSo) {
    Exec("DELETE FROM AtribuicaoDocentes");
    Exec("DELETE FROM DuracaoAulas");
    Exec("DELETE FROM AtribuicaoDisciplinas");
    Exec("DELETE FROM Turmas");
    auto tab = Abre();
    ASSERT_TRUE(tab->GetSolucao());
    // As the parameter dialogs leave them, with a huge iteration count.
    CSAParam recozimento;
    CHCParam descida;
    CHCParam neutro;
    neutro.m_nMetodo = CHCParam::METODO_NEUTRAL_WALK;
    CTSParam tabu;
    for (CAlgoritmoParam* bloco :
         std::initializer_list<CAlgoritmoParam*>{&recozimento, &descida, &neutro, &tabu}) {
        bloco->m_nTotalIteracoes = 90000000;
        bloco->AddProcedimento(5);
        bloco->m_nProcedimentoInicial = 1;
    }
    recozimento.m_nIterEstagnacao = -1;
    struct Caso {
        const char* nome;
        CFabricaOptimiza::EAlgoritmo algoritmo;
        const CAlgoritmoParam* bloco;
        int modo;
    };
    const Caso casos[] = {
        {"colocação inicial", CFabricaOptimiza::COLOCACAO_DETERMINISTICA, nullptr, COptimiza::MODO_INICIAL},
        {"colocação incremental", CFabricaOptimiza::COLOCACAO_DETERMINISTICA, nullptr,
         COptimiza::MODO_INCREMENTAL},
        {"hill climbing", CFabricaOptimiza::HILL_CLIMBING, &descida, 0},
        {"neutral walk", CFabricaOptimiza::HILL_CLIMBING, &neutro, 0},
        {"simulated annealing", CFabricaOptimiza::SIMULATED_ANNEALING, &recozimento, 0},
        {"tabu search", CFabricaOptimiza::TABU_SEARCH, &tabu, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        LogObserverOptimiza log;
        COptimizaExecucao run(&log);
        run.Init(tab.get(), caso.bloco, COptimizaExecucao::EOrigem::SolucaoCorrente);
        const auto* bloco = caso.bloco;
        const auto algoritmo = caso.algoritmo;
        ASSERT_TRUE(run.Start(
            [algoritmo, bloco](TabHora* t, CRegistoExecucao* owner) {
                return CFabricaOptimiza::Cria(algoritmo, t, owner, bloco);
            },
            Cabecalho, false, caso.modo));
        // A generous bound: a run that goes on is stopped when the run object goes.
        ASSERT_TRUE(log.EsperaFim(std::chrono::seconds(120))) << log.Pecas().size() << " log pieces";
        EXPECT_EQ(log.Terminadas(), 1);
        EXPECT_TRUE(log.Falhas().isEmpty()) << log.Falhas().join(QLatin1Char('|')).toStdString();
        const QString texto = log.Texto();
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Não há aulas a colocar nem a melhorar: a execução termina.")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Iteração:"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Fim da Colocação")));
    }
}
