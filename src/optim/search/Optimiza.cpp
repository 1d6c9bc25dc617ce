/*
 * Runs one search on a worker thread and gives the searches their common services. Start wakes the
 * thread, and DoWork seeds the random engine, calls the derived class's Run, turns exceptions into
 * a failure text, reports the outcome to the owner and releases those waiting for the end. Stop
 * only sets a flag that the search polls through IsStopped. The remaining methods keep counts and
 * costs, write a candidate into the solution, and describe in words how the sampling walk arrived
 * at the initial solution.
 */
#include "optim/search/Optimiza.h"

#include "db/ADOException.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/candidato/PosicaoModulo.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <optional>
#include <unordered_map>

// The parameters are copied, so the run does not depend on the caller's object; without one,
// defaults apply. The owner is kept as a plain pointer and must outlive the run.
COptimiza::COptimiza(const ParamOptimizacao* parametros, CRegistoExecucao* owner)
    : m_pOwner(owner), m_Parametros(parametros ? *parametros : ParamOptimizacao()) {
    CreateThread(INFINITO);
}

// This stop comes too late for a derived class whose Run may still be working, since its members
// are already gone by then; such a class has to stop the thread in its own destructor, as CNewSA
// does.
COptimiza::~COptimiza() {
    CThinThread::Stop();
}

void COptimiza::Start() {
    Wake();
}

// Returns at once without waiting for the search, which goes on until it next asks IsStopped. A
// value of 0 withdraws the request.
void COptimiza::Stop(uint8_t valor) {
    std::lock_guard lock(m_Lock);
    m_nStop = valor;
}

bool COptimiza::IsStopped() const {
    std::lock_guard lock(m_Lock);
    return m_nStop != 0;
}

void COptimiza::ReportBreak() {
    if (m_pOwner)
        m_pOwner->BreakExecucao();
}

uint32_t COptimiza::SemeiaAleatorio() {
    uint32_t semente;
    // A seed set beforehand makes the random sequence repeatable; otherwise it comes from the
    // clock.
    if (m_Semente) {
        semente = *m_Semente;
    } else {
        const auto ns = std::chrono::system_clock::now().time_since_epoch().count();
        // Both halves of the 64-bit count are combined, so the upper bits also take part in the
        // 32-bit seed.
        semente = static_cast<uint32_t>(ns) ^ static_cast<uint32_t>(static_cast<uint64_t>(ns) >> 32);
    }
    m_Aleatorio.Seed(semente);
    // The seed is kept and logged even when it came from the clock, so that the same random
    // sequence can be asked for again.
    m_nSementeUsada = semente;
    CTrcLogger::Log(2, "COptimiza::SemeiaAleatorio(): semente %u", semente);
    return semente;
}

void COptimiza::WaitFimExecucao() {
    std::unique_lock lock(m_FimMutex);
    // The condition is tested before waiting, so a call made after the run has ended returns at
    // once. If the run is never started, the call does not return.
    m_FimCond.wait(lock, [this] { return m_bFim; });
}

bool COptimiza::IsFimExecucao() const {
    std::lock_guard lock(m_FimMutex);
    return m_bFim;
}

void COptimiza::Falha(const QString& motivo) {
    // The text is stored before the flag is raised, so whoever sees the flag set finds the reason
    // in place.
    m_sMotivoFalha = motivo;
    m_bFalhada = true;
    CTrcLogger::Log(3, "COptimiza::DoWork(): %s", qPrintable(motivo));
}

void COptimiza::DoWork() {
    SemeiaAleatorio();
    // An error must not end the program from a worker thread: the run ends and says it failed.
    // The reason is said in the user's words; what the program knows of it follows in brackets.
    try {
        // Tested before Run, so that no search has to deal with an empty timetable itself.
        if (IsSemTrabalho())
            TerminaSemTrabalho();
        else
            Run();
    } catch (const CADOException& e) {
        Falha(QStringLiteral("erro na base de dados: ") + e.GetErrorMessage());
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one to be reached.
        Falha(QStringLiteral("memória insuficiente"));
    } catch (const std::exception& e) {
        Falha(QStringLiteral("erro interno (%1)").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Falha(QStringLiteral("erro interno"));
    }
    // Without a mode the owner is told nothing, not even of a failure, so a Run must set its mode
    // before any step that can throw.
    if (m_nModo != MODO_NENHUM) {
        // A run that failed says so, even when it was also asked to stop.
        if (m_bFalhada.load()) {
            if (m_pOwner)
                m_pOwner->FalhaColocacao(m_sMotivoFalha);
        } else if (IsStopped()) {
            // An interrupted run gets this report instead of the normal end, so the owner receives
            // a single outcome.
            ReportBreak();
        } else if (m_pOwner) {
            m_pOwner->FimColocacao();
        }
    }
    m_nModo = MODO_NENHUM;
    // One run per object: the loop ends after this unit.
    SetStopFlag();
    {
        // The flag changes under the mutex that the waiters use; otherwise one could find it
        // false, miss the notification and sleep on. The owner's report comes earlier, so whoever
        // wakes finds it already made.
        std::lock_guard lock(m_FimMutex);
        m_bFim = true;
    }
    m_FimCond.notify_all();
}

bool COptimiza::IsSemTrabalho() const {
    const CHorarioModulos* candidato = GetCandidatoActual();
    // Without any candidate the answer is no, and Run decides what to do.
    return candidato && candidato->GetNumModulos() == 0;
}

void COptimiza::TerminaSemTrabalho() {
    // Every search would otherwise turn over an empty timetable for all its iterations, with a
    // log line each time.
    const QString texto = QStringLiteral("Não há aulas a colocar nem a melhorar: a execução termina.");
    CTrcLogger::Log(2, "COptimiza::DoWork(): %s", qPrintable(texto));
    // Run, which would have set the mode, is skipped; without a mode here DoWork would not report
    // the end to the owner.
    if (m_nModo == MODO_NENHUM)
        m_nModo = MODO_ITERATIVO;
    if (m_pOwner)
        m_pOwner->AppendLog(texto + QStringLiteral("\n"));
}

void COptimiza::MostraResumoInicial(const CSolucaoHorario* solucao, bool soTurmasComAulas) {
    if (!m_pOwner)
        return;
    if (solucao) {
        for (const TurmaHorario* turma : solucao->GetTurmas()) {
            if (IsStopped())
                break;
            // With soTurmasComAulas a class is left out only when it has no lessons and no time
            // left to place; one whose lessons are all still unplaced is shown.
            if (!turma || (soTurmasComAulas && !turma->HasAulas() && turma->GetTemposPorColocar() <= 0))
                continue;
            m_pOwner->ShowResumoTurma(turma);
        }
        for (const ProfessorHorario* professor : solucao->GetProfessores()) {
            if (professor)
                m_pOwner->ShowTemposLivres(professor);
        }
    }
    // These two calls with null close the summary in every case, also without a solution or after
    // an interruption.
    m_pOwner->ShowResumoTurma(nullptr);
    m_pOwner->ShowTemposLivres(nullptr);
}

void COptimiza::AcumulaAvaliacoes(CHorarioModulos& candidato) {
    m_nAvaliacoes[AVALIACOES_COMPLETAS] += candidato.GetNumAvaliacoesCompletas();
    m_nAvaliacoes[AVALIACOES_INCREMENTAIS] += candidato.GetNumAvaliacoesIncrementais();
    m_nAvaliacoes[AVALIACOES_RESTRICOES] += candidato.GetNumTestesColocacao();
    // The candidate's counters are cleared once added, so the method can be called after every
    // step without counting an evaluation twice.
    candidato.ResetContadores();
}

void COptimiza::RodaProcedimento(int& semMelhoria, int& indiceLista, int limite, int numProcedimentos) {
    // A limit of 0 or less keeps the same procedure for the whole run. With a limit of 3 the
    // change comes when the count reaches 4, and after the last procedure the first one follows.
    if (limite > 0 && semMelhoria > limite) {
        semMelhoria = 0;
        if (++indiceLista >= numProcedimentos)
            indiceLista = 0;
    }
}

void COptimiza::ActualizaCusto(CHorarioModulos& candidato, const CAlgorithmMove& movimento, int custo,
                               std::int64_t secundario) {
    // The caller passes the costs from before the move, since the candidate's own may have changed
    // while neighbours were tried. The criteria, however, are added to what the candidate holds,
    // so they must still be those from before the move.
    candidato.SetCusto(custo + movimento.m_DeltaCusto);
    CHorarioModulosUtil::SomaCriterios(candidato.GetValores(), movimento.m_DeltaCriterios, 1);
    candidato.SetCustoSecundario(secundario + movimento.m_DeltaSecundario);
    candidato.SetVizinhosIguais(movimento.m_bIgual ? 1 : 0);
}

void COptimiza::EscreveNaSolucao(CHorarioModulos& candidato, CSolucaoHorario* solucao) {
    if (!solucao)
        return;
    // The write is handed over as a function so that the owner can carry it out in its own way. It
    // refers to the candidate without copying it and is valid only while that candidate lives.
    const auto escrita = [&candidato, solucao] { candidato.CopyToModulos(solucao->GetModulos()); };
    if (m_pOwner)
        m_pOwner->EscreveNaSolucao(escrita);
    else
        escrita();
}

namespace {

QString Custo(int decimos) {
    // Costs are kept in tenths: 12345 is shown as 1234.50.
    return QString::asprintf("%.2f", decimos / 10.0);
}

// What the log says of an outcome of the random walk: the timetable kept, with %1 its cost and %2
// the cost it was weighed against, and why a lesson that some free position would take is out of
// it.
struct SDescricaoOrigem {
    QString solucao;
    int comparado = 0;
    QString motivo;
};

// The texts still hold their %1 and %2, which DescreveSolucaoInicial fills in. The cost compared
// with is the walk's cheapest when its last timetable was kept, and the last one's when a cheaper
// timetable was chosen.
SDescricaoOrigem DescricaoOrigem(const SFimAmostra& f) {
    switch (f.origem) {
    case SFimAmostra::UltimoDoPasseio:
        return {
            QStringLiteral("o último horário do passeio aleatório, de custo %1 (sem a heurística inicial "
                           "fica o último horário do passeio, qualquer que seja o custo; o de custo mais "
                           "baixo custava %2)."),
            f.custoMaisBarato,
            QStringLiteral("o passeio aleatório tirou-a e a solução inicial é o último horário do passeio.")};
    case SFimAmostra::Colocacao:
        return {QStringLiteral("o último horário do passeio aleatório com as aulas que ficaram por colocar "
                               "postas onde cabiam, de custo %1 (o horário de custo mais baixo do passeio "
                               "custava %2)."),
                f.custoMaisBarato,
                QStringLiteral(
                    "o passeio aleatório tirou-a e a colocação feita depois dele não a pôs de volta.")};
    case SFimAmostra::MaisBarato:
        return {
            QStringLiteral("o horário de custo mais baixo do passeio aleatório, de custo %1 (o último "
                           "horário do passeio, com as aulas por colocar postas onde cabiam, custava %2)."),
            f.custoUltimo,
            QStringLiteral(
                "a solução inicial é o horário de custo mais baixo do passeio aleatório, que não a tem.")};
    case SFimAmostra::Partida:
        return {QStringLiteral("o horário do início, de custo %1, mais baixo do que o do último horário do "
                               "passeio aleatório (%2)."),
                f.custoUltimo, QStringLiteral("a solução inicial não a tem.")};
    case SFimAmostra::Nenhuma:
        break;
    }
    return {};
}

} // namespace

void COptimiza::FimDoPasseio(const CHorarioModulosUtil& util) {
    m_FimAmostra = util.GetFimAmostra();
    // The outcome is copied above, but the starting timetable is only pointed to, so the helper
    // has to live as long as the descriptions may be asked for.
    m_pPartidaAmostra = &util.GetPartidaAmostra();
}

QString COptimiza::DescreveSolucaoInicial() const {
    const SFimAmostra& f = m_FimAmostra;
    // Before any walk has been recorded there is nothing to describe, and the text is empty.
    if (f.origem == SFimAmostra::Nenhuma || !m_pPartidaAmostra)
        return QString();
    const QString CRLF = QStringLiteral("\r\n");
    const SDescricaoOrigem d = DescricaoOrigem(f);
    // The two costs go into the description in a single arg call, which fills both places at once
    // and does not search the inserted text for further markers.
    return QStringLiteral("Custo no início: %1, antes do passeio aleatório de %2 passo(s).")
               .arg(Custo(f.custoPartida))
               .arg(f.passos) +
           CRLF + QStringLiteral("Solução inicial: ") + d.solucao.arg(Custo(f.custo), Custo(d.comparado)) +
           CRLF + DescreveAulasTiradas(*m_pPartidaAmostra);
}

QString COptimiza::DescreveAulasTiradas(const CHorarioModulos& inicio) const {
    const CHorarioModulos* actual = GetCandidatoActual();
    if (!actual)
        return QString();
    // The random walk that samples the starting cost takes out a module whose random position
    // is refused (a removal, which the cost weighs as lesson time left unplaced); what put it
    // back, if anything, depends on how the walk ended (m_FimAmostra).
    std::unordered_map<const Modulo*, std::pair<int, int>> colocados;
    // The starting places are looked up by module and not by position index, so the comparison
    // does not need both candidates to list their modules in the same order.
    for (int i = 0; i < inicio.GetNumPosicoes(); ++i)
        if (inicio.IsColocado(i))
            colocados.emplace(inicio.GetPosicao(i)->GetModulo(),
                              std::pair{inicio.GetDia(i), inicio.GetPrimeiraHora(i)});
    const QString CRLF = QStringLiteral("\r\n");
    const QString motivo = DescricaoOrigem(m_FimAmostra).motivo;
    QString linhas;
    std::optional<CHorarioModulos> prova;
    for (int i = 0; i < actual->GetNumPosicoes(); ++i) {
        const Modulo* modulo = actual->GetPosicao(i)->GetModulo();
        const auto onde = colocados.find(modulo);
        // What remains are modules placed at the start and unplaced now; those already unplaced at
        // the start were not taken out by the walk.
        if (actual->IsColocado(i) || !modulo || onde == colocados.end())
            continue;
        // Tried on a copy: the test counts in the candidate's figures.
        if (!prova)
            prova.emplace(*actual);
        const std::vector<QPoint>& pontos = modulo->GetPontos();
        // The search stops at the first position that accepts the module. Each module is tried
        // alone against the current timetable, so two of them may both fit in the same free place.
        const bool cabe = std::any_of(pontos.begin(), pontos.end(), [&](const QPoint& ponto) {
            return prova->IsColocavel(ponto.x(), ponto.y(), i);
        });
        linhas += QStringLiteral("%1, %2 tempo(s), no dia %3, hora %4: %5")
                      .arg(modulo->GetDescricao())
                      .arg(modulo->GetDuracao())
                      .arg(onde->second.first)
                      .arg(onde->second.second)
                      .arg(cabe ? motivo
                                : QStringLiteral(
                                      "nenhuma posição livre a recebe sem violar uma regra obrigatória.")) +
                  CRLF;
    }
    // With no module taken out, the heading and the closing note are left out as well.
    if (linhas.isEmpty())
        return linhas;
    return QStringLiteral("Aulas colocadas no início que o cálculo da solução inicial deixou por colocar:") +
           CRLF + linhas +
           QStringLiteral(
               "(o passeio aleatório que calcula a solução inicial tira do horário as aulas que não "
               "consegue mudar de lugar; a otimização pode voltar a colocá-las)") +
           CRLF;
}

// Only logs the reason: it neither marks the run as failed nor stops it, so the calling Run has to
// return by itself.
void COptimiza::RecusaParametros(const char* quem, const QString& erro) {
    CTrcLogger::Log(3, "%s::Run(): %s", quem, qPrintable(erro));
    if (m_pOwner)
        m_pOwner->AppendLog(erro + QStringLiteral("\n"));
}
