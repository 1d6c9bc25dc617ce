/*
 * Runs one optimisation of a term's timetable in the background and reports it to an observer.
 * After Init, one of the Start methods has a factory build the optimiser, marks the solution as
 * taken and wakes the worker. The worker then calls back for its log lines, for writing positions
 * into the solution through EscreveNaSolucao, and for its end, by FimColocacao, FalhaColocacao or
 * BreakExecucao. The owner's thread interrupts with CanBreakOptimizacao, waits with WaitFim, or
 * closes with SaveModified, which stores or drops the result. m_LogLock covers the observer and
 * the log, m_FimMutex the end event, and m_EnvioLock the handing over of writes.
 */
#include "optim/search/OptimizaExecucao.h"

#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/search/FabricaOptimiza.h"
#include "optim/search/Optimiza.h"
#include "optim/search/OptimizaObserver.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Traco41 = QString(41, QLatin1Char('-'));

QString ValoresEscolha(const TemHorario* horario) {
    return QString::asprintf("Tempos Livres: %i  Tempos Proibidos: %i  Tempos 1ª Escolha: %i  "
                             "Tempos 2ª Escolha: %i  Tempos 3ª Escolha: %i",
                             horario->GetNumHorasLivres(), horario->GetNumHorasProibidas(),
                             horario->CountHorasEscolha(1), horario->CountHorasEscolha(2),
                             horario->CountHorasEscolha(3));
}

// Lesson time still to place against the free slots: critical above 90 %. With no free slot,
// critical exactly when something is still to place.
bool IsCritico(const TemHorario* horario) {
    // With 20 free slots, 19 still to place give 0.95 and are critical, while 17 give 0.85 and are
    // not. The test for zero free slots comes first because it keeps the division from a zero
    // divisor.
    const float porColocar = static_cast<float>(horario->GetTemposPorColocar());
    const float livres = static_cast<float>(horario->GetNumHorasLivres());
    if (livres <= 0.0f)
        return porColocar > 0.0f;
    return porColocar / livres > 0.9f;
}

int ModulosPorColocar(const std::vector<Modulo*>& modulos) {
    int n = 0;
    for (const Modulo* m : modulos) {
        if (m && !m->IsColocado())
            ++n;
    }
    return n;
}

} // namespace

const QString COptimizaExecucao::TextoReposicao =
    QStringLiteral("Os horários ficaram como estavam antes da otimização.");
const QString COptimizaExecucao::TextoSubstituida =
    QStringLiteral("Os horários desta otimização já foram substituídos pelos de outra otimização.");

COptimizaExecucao::COptimizaExecucao(COptimizaObserver* observer) : m_pObserver(observer) {}

// The order matters. Handed-over writes are suspended first, because this thread is about to block
// and a worker waiting for it to write would never end. The optimiser goes only after its run has
// returned, and m_pInicio after that, since FalhaColocacao on the worker may still read it. End
// reports can still reach the observer during the wait, so it must be alive or already removed
// with SetObserver.
COptimizaExecucao::~COptimizaExecucao() {
    SuspendeEnvio();
    // A run still going when its owner goes away is stopped rather than waited for to its end.
    if (m_Optimizador && m_nRunning.load() != 0)
        m_Optimizador->Stop(1);
    AguardaOptimizador();
    m_Optimizador.reset();
    m_pInicio.reset();
    Larga();
}

// The solution's holder is not owned and must outlive this object, whose destructor still calls it
// through Larga. The parameter block is copied, so later changes to the caller's block do not
// reach the run; without a block m_Parametros stays null.
void COptimizaExecucao::Init(TabHora* tabHora, const CAlgoritmoParam* bloco, EOrigem origem) {
    m_pTabHora = tabHora;
    m_Origem = origem;
    m_Parametros = bloco ? CAlgoritmoParam::CopiaPorAlgoritmo(*bloco) : nullptr;
}

// Sets the route by which the worker hands its writes to another thread, and lifts an earlier
// suspension. An empty function means that the worker writes by itself.
void COptimizaExecucao::SetEnvio(Envio envia) {
    {
        std::lock_guard lock(m_EnvioLock);
        m_Envio = std::move(envia);
        m_bEnvioSuspenso = false;
        if (m_Envio)
            return;
    }
    // Nowhere to hand a write to any more: one waiting is the worker's.
    SuspendeEnvio();
}

// Makes the worker do its own writes from now on, until SetEnvio is given a route again. A request
// that has not begun is released to the worker; one already being written is left to finish. The
// request is copied out under m_EnvioLock and changed under its own mutex, so the two locks are
// not held together.
void COptimizaExecucao::SuspendeEnvio() {
    std::shared_ptr<PedidoEscrita> pedido;
    {
        std::lock_guard lock(m_EnvioLock);
        m_bEnvioSuspenso = true;
        pedido = m_pPedido;
    }
    if (!pedido)
        return;
    {
        std::lock_guard lock(pedido->mutex);
        pedido->suspenso = true;
    }
    pedido->cond.notify_all();
}

// Makes the write at most once, whichever thread comes first: the one it was handed to or the
// worker. The step from Pendente to EmCurso under the mutex decides it, and the loser gets false
// and touches nothing. The mutex is free during the write itself, so SuspendeEnvio does not block
// on a long one.
bool COptimizaExecucao::PedidoEscrita::Faz() {
    {
        std::lock_guard lock(mutex);
        if (estado != Pendente)
            return false;
        estado = EmCurso;
    }
    // An error of the write goes back to the worker, whose run fails with it.
    try {
        escrita();
    } catch (...) {
        // Stored without the lock, which is enough because the worker reads it only after seeing
        // Feita under the mutex.
        erro = std::current_exception();
    }
    {
        std::lock_guard lock(mutex);
        estado = Feita;
    }
    cond.notify_all();
    return true;
}

// Called on the worker; returns once the write is done, on whichever thread, and throws what the
// write threw. With no route, or a suspended one, the write is made directly.
void COptimizaExecucao::EscreveNaSolucao(const std::function<void()>& escritaDaExecucao) {
    // Set before the write and not after it, so that a write that breaks off halfway still counts
    // as one that FalhaColocacao must put back.
    m_bEscreveu = true;
    // The solution shows this run's writes from here on, whichever run took it last before.
    const std::function<void()> escrita = [this, escritaDaExecucao] {
        escritaDaExecucao();
        if (m_pTabHora)
            m_pTabHora->SetOptimizacaoActiva(this, true);
    };
    std::shared_ptr<PedidoEscrita> pedido;
    Envio envia;
    {
        std::lock_guard lock(m_EnvioLock);
        if (m_Envio && !m_bEnvioSuspenso) {
            pedido = std::make_shared<PedidoEscrita>();
            pedido->escrita = escrita;
            m_pPedido = pedido;
            envia = m_Envio;
        }
    }
    if (!pedido) {
        escrita();
        return;
    }
    // The task shares ownership of the request, so it may run late, even after this method has
    // returned: Faz then finds the state no longer Pendente and does nothing. If the route runs
    // the task at once, the wait below ends immediately.
    envia([pedido] { pedido->Faz(); });
    {
        std::unique_lock lock(pedido->mutex);
        // Suspension alone does not end the wait while the write is EmCurso, because the other
        // thread is then inside the solution and the worker must not go on beside it.
        pedido->cond.wait(lock, [&pedido] {
            return pedido->estado == PedidoEscrita::Feita ||
                   (pedido->estado == PedidoEscrita::Pendente && pedido->suspenso);
        });
    }
    // The caller's thread waits for this worker meanwhile: the write is made here.
    pedido->Faz();
    {
        std::lock_guard lock(m_EnvioLock);
        m_pPedido.reset();
    }
    if (pedido->erro)
        std::rethrow_exception(pedido->erro);
}

// Waits for a callback in progress on another thread, as the observer is called with m_LogLock
// held. After SetObserver(nullptr) returns, the old observer gets no further calls and can be
// destroyed.
void COptimizaExecucao::SetObserver(COptimizaObserver* observer) {
    std::lock_guard lock(m_LogLock);
    m_pObserver = observer;
}

// Serves a single run per object: the optimiser is kept after its end for the figures and the
// waits, so a second call returns false. It also returns false without a solution holder or a
// factory, or when the factory builds nothing; in that last case the stored lessons may already
// have been reloaded.
bool COptimizaExecucao::Start(const FabricaOptimiza& fabrica, const QString& cabecalho, bool valoresCriticos,
                              int modo) {
    if (m_Optimizador || !m_pTabHora || !fabrica)
        return false;
    // The optimiser copies the solution when it is built: the starting point is taken first.
    if (m_Origem == EOrigem::AulasGravadas)
        m_pTabHora->RecarregaAulas();
    // Where the modules stand before the run, for a run that fails after writing into them.
    m_pInicio = m_pTabHora->GetSolucao() ? std::make_unique<CHorarioModulosPop>(1, m_pTabHora) : nullptr;
    std::unique_ptr<COptimiza> optimizador = fabrica(m_pTabHora, this);
    if (!optimizador)
        return false;
    optimizador->SetSemente(m_Semente);
    m_Optimizador = std::move(optimizador);

    // Held until the method returns, so the worker's end report, which needs this lock, cannot get
    // in before m_nRunning becomes 1 below. Otherwise a very short run would set it to 0 first,
    // and the finished run would look as if it were still going.
    std::lock_guard lock(m_LogLock);
    m_Inicio = m_Volta = m_Fim = Relogio::now();
    Escreve(cabecalho + CRLF);
    if (valoresCriticos)
        Escreve(QStringLiteral("Valores Criticos (tempos das aulas > 90% tempos livres)") + CRLF +
                QString(16, QLatin1Char('-')) + CRLF);
    // Mode 0 leaves the optimiser with the mode it already has.
    if (modo != 0)
        m_Optimizador->SetModo(modo);
    // Both marks are set before the worker wakes, because the worker clears the second one through
    // FimDaExecucao; set later, it could stay on after the run had ended.
    TomaSolucao();
    m_pTabHora->SetOptimizacaoEmCurso(this, true);
    {
        // The event is cleared before the worker starts, or the signal of a quick run could be
        // wiped out. m_FimMutex is taken here inside m_LogLock; keep that order, as taking them
        // the other way round elsewhere could deadlock.
        std::lock_guard fim(m_FimMutex);
        m_bFimEvent = false;
    }
    m_Optimizador->Start();
    m_nRunning = 1;
    m_nFinished = 0;
    return true;
}

namespace {

// The run command's optimiser, made by the factory with the run's block.
COptimizaExecucao::FabricaOptimiza Fabrica(CFabricaOptimiza::EAlgoritmo algoritmo,
                                           const CAlgoritmoParam* bloco) {
    // The block is captured as a bare pointer, which holds because Start calls the factory before
    // it returns and m_Parametros lives as long as this object.
    return [algoritmo, bloco](TabHora* tab, CRegistoExecucao* registo) {
        return CFabricaOptimiza::Cria(algoritmo, tab, registo, bloco);
    };
}

} // namespace

bool COptimizaExecucao::StartColocacaoInicial() {
    return Start(Fabrica(CFabricaOptimiza::COLOCACAO_DETERMINISTICA, nullptr),
                 QStringLiteral("-------------------- Colocação Inicial --------------------"), true,
                 COptimiza::MODO_INICIAL);
}

bool COptimizaExecucao::StartColocacaoIncremental() {
    return Start(Fabrica(CFabricaOptimiza::COLOCACAO_DETERMINISTICA, nullptr),
                 QStringLiteral("-------------------- Colocação Incremental --------------------"), false,
                 COptimiza::MODO_INCREMENTAL);
}

bool COptimizaExecucao::StartHillClimbing() {
    // Both titles start the same algorithm; the block only decides which heading the log shows. Of
    // the start commands, this is the one that passes the run's own block to the factory.
    const QString titulo = CFabricaOptimiza::IsNeutralWalk(m_Parametros.get())
                               ? QStringLiteral("-------------------- Neutral Walk --------------------")
                               : QStringLiteral("-------------------- Hill Climbing --------------------");
    return Start(Fabrica(CFabricaOptimiza::HILL_CLIMBING, m_Parametros.get()), titulo, true, 0);
}

bool COptimizaExecucao::StartNewSA() {
    return Start(Fabrica(CFabricaOptimiza::SIMULATED_ANNEALING, nullptr),
                 QStringLiteral("-------------------- Colocação Iterativa --------------------"), true, 0);
}

bool COptimizaExecucao::StartTabuSearch() {
    return Start(Fabrica(CFabricaOptimiza::TABU_SEARCH, nullptr),
                 QStringLiteral("-------------------- Tabu Search --------------------"), true, 0);
}

// Callers must hold m_LogLock, since the observer is read and called here. Without an observer the
// text is dropped.
void COptimizaExecucao::Escreve(const QString& texto, bool destaque) {
    if (m_pObserver && !texto.isEmpty())
        m_pObserver->AppendLog(texto, destaque);
}

// A negative span, as after a clock set back, shows as zero. 90061 seconds lose one whole day,
// leaving 3661, and print as 01:01:01.
QString COptimizaExecucao::TempoDecorrido(Relogio::time_point desde) const {
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(Relogio::now() - desde).count();
    // Whole days are dropped, as a time of day.
    const long long s = segundos < 0 ? 0 : segundos % 86400;
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

bool COptimizaExecucao::TemAulas(const TurmaHorario* turma) const {
    // A class has lessons when some are placed or still to place.
    return turma->HasAulas() || turma->GetTemposPorColocar() > 0;
}

// Needs m_pTabHora; the totals and summaries reach it only after obtaining a solution from it.
bool COptimizaExecucao::IsActiva(const TurmaHorario* turma) const {
    return turma->GetTurma() && turma->GetTurma()->IsActiveInEpoca(m_pTabHora->GetEpoca());
}

bool COptimizaExecucao::IsActivo(const ProfessorHorario* professor) const {
    return professor->GetProfessor() && professor->GetProfessor()->IsActiveInEpoca(m_pTabHora->GetEpoca());
}

void COptimizaExecucao::ShowCalculaSolucaoInicial() {
    std::lock_guard lock(m_LogLock);
    Escreve(CRLF + Traco41 + CRLF + QStringLiteral("Calcular solução inicial...") + CRLF + CRLF);
    // m_Volta starts the current stage, and ShowResumoTurmas measures its elapsed time from it.
    // m_Inicio stays at the start of the run for the closing lines.
    m_Volta = Relogio::now();
}

void COptimizaExecucao::MarcaTempo() {
    std::lock_guard lock(m_LogLock);
    m_Volta = Relogio::now();
}

void COptimizaExecucao::ShowFase1() {
    std::lock_guard lock(m_LogLock);
    Escreve(QStringLiteral("Colocação Inicial:  1ª Fase") + CRLF + QString(27, QLatin1Char('-')) + CRLF);
    m_Volta = Relogio::now();
}

void COptimizaExecucao::ShowFase2() {
    std::lock_guard lock(m_LogLock);
    Escreve(QStringLiteral("Colocação Inicial:  2ª Fase") + CRLF + QString(27, QLatin1Char('-')) + CRLF);
    m_Volta = Relogio::now();
}

void COptimizaExecucao::ShowCusto() {
    std::lock_guard lock(m_LogLock);
    // Null while the factory is still building the optimiser, because Start stores it only
    // afterwards; the figures then print as 0.
    const COptimiza* o = m_Optimizador.get();
    QString texto =
        QStringLiteral("Configuração da Solução Inicial...") + CRLF + QString(34, QLatin1Char('-')) + CRLF;
    texto += QString::asprintf("Custo: %.2f, Total Aulas: %i, Aulas Colocadas: %i, Duração: %i",
                               o ? o->GetCustoCorrente() : 0.0, o ? o->GetTotalAulas() : 0,
                               o ? o->GetAulasColocadas() : 0, o ? o->GetDuracao() : 0);
    texto += CRLF;
    if (o)
        texto += o->DescreveSolucaoInicial();
    texto += CRLF + Traco41 + CRLF;
    Escreve(texto);
}

void COptimizaExecucao::ShowIteracao() {
    std::lock_guard lock(m_LogLock);
    const COptimiza* o = m_Optimizador.get();
    if (!o)
        return;
    // The first cost printed here is the best one found, whereas ShowCusto prints the current one.
    Escreve(QString::asprintf("Iteração: %i, Custo: %.2f, Custo Médio: %.2f, Aulas Colocadas: %i",
                              o->GetIteracao(), o->GetMelhorCusto(), o->GetCustoMedio(),
                              o->GetAulasColocadas()) +
            CRLF);
}

// Called with a class, it logs that class only if it is critical. Called with null, which closes
// the list, it logs totals over the active classes that have lessons, critical or not.
void COptimizaExecucao::ShowResumoTurma(const TurmaHorario* turma) {
    std::lock_guard lock(m_LogLock);
    if (turma) {
        if (!IsCritico(turma))
            return;
        QString texto = QStringLiteral("Turma: ") + turma->GetNome() + CRLF;
        // GetNumModulos leaves out the fixed lessons, so they are added: 20 and 3 fixed give a
        // total of 23.
        texto += QString::asprintf("Total de Aulas: %i  Aulas não Colocadas: %i  Aulas Fixas: %i\n",
                                   turma->GetNumModulos() + turma->GetNumModulosFixos(),
                                   turma->CountModulosPorColocar(), turma->GetNumModulosFixos());
        texto += ValoresEscolha(turma) + QLatin1Char('\n');
        Escreve(texto);
        return;
    }
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    int turmas = 0, aulas = 0, duracao = 0, porColocar = 0, livres = 0;
    if (solucao) {
        for (const TurmaHorario* t : solucao->GetTurmas()) {
            if (!t || !TemAulas(t) || !IsActiva(t))
                continue;
            ++turmas;
            aulas += t->GetNumModulos() + t->GetNumModulosFixos();
            duracao += t->GetNumAulas() + t->GetTemposPorColocar();
            porColocar += t->GetTemposPorColocar();
            livres += t->GetNumHorasLivres();
        }
    }
    Escreve(CRLF + QStringLiteral("Totais:") + CRLF + QStringLiteral("-------") + CRLF +
            QString::asprintf("Turmas: %i, Aulas: %i, Duração: %i, Duração de aulas não colocadas: %i, "
                              "Tempos livres: %i",
                              turmas, aulas, duracao, porColocar, livres) +
            CRLF);
}

// Works like ShowResumoTurma: a teacher gives a line only when critical, and null gives the totals
// of the active teachers with lessons placed or to place.
void COptimizaExecucao::ShowTemposLivres(const ProfessorHorario* professor) {
    std::lock_guard lock(m_LogLock);
    if (professor) {
        if (!IsCritico(professor))
            return;
        QString texto = QStringLiteral("Docente: ") + professor->GetNome() + QLatin1Char('\n');
        texto += QString::asprintf("Total de Aulas: %d  Aulas não Colocadas: %d  Aulas Fixas: %d\n",
                                   professor->GetNumModulos() + professor->GetNumModulosCompostos(),
                                   ModulosPorColocar(professor->GetModulos()),
                                   professor->GetNumModulosCompostos());
        texto += ValoresEscolha(professor) + QStringLiteral("\n\n");
        Escreve(texto);
        return;
    }
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    int docentes = 0, aulas = 0, porColocar = 0, livres = 0;
    if (solucao) {
        for (const ProfessorHorario* p : solucao->GetProfessores()) {
            if (!p || !IsActivo(p) || !(p->HasAulas() || p->GetTemposPorColocar() > 0))
                continue;
            ++docentes;
            aulas += p->GetNumModulos() + p->GetNumModulosCompostos();
            porColocar += p->GetTemposPorColocar();
            livres += p->GetNumHorasLivres();
        }
    }
    Escreve(
        QString::asprintf("Docentes: %i, Aulas: %i, Duração de aulas não colocadas: %i, Tempos livres: %i",
                          docentes, aulas, porColocar, livres) +
        CRLF + CRLF);
}

// Lists what each active class still has to place, after the time of the stage. The text is
// gathered whole and sent in one call; classes with nothing left to place are skipped.
void COptimizaExecucao::ShowResumoTurmas() {
    std::lock_guard lock(m_LogLock);
    QString texto = CRLF + QStringLiteral("Tempo decorrido: ") + TempoDecorrido(m_Volta) + CRLF + CRLF;
    m_Fim = Relogio::now();
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (solucao) {
        for (const TurmaHorario* t : solucao->GetTurmas()) {
            if (!t || !TemAulas(t) || !IsActiva(t))
                continue;
            const auto lista = t->GetModulosPorColocar();
            if (!lista || lista->empty())
                continue;
            texto += QStringLiteral("Turma: ") + t->GetNome() + CRLF;
            texto += QString::asprintf("Aulas Não Colocadas: %i", t->CountModulosPorColocar()) + CRLF;
            for (const Modulo* m : *lista)
                texto += QStringLiteral("Disciplina(s): ") + m->GetDescricao() +
                         QString::asprintf("    Duração: %i", m->GetDuracao()) + CRLF;
            texto += CRLF;
        }
    }
    Escreve(texto);
}

void COptimizaExecucao::ShowAulasNaoColocadasTurma(const TurmaHorario* turma) {
    if (!turma)
        return;
    std::lock_guard lock(m_LogLock);
    const auto lista = turma->GetModulosPorColocar();
    if (!lista || lista->empty())
        return;
    QString texto = QStringLiteral("Turma: ") + turma->GetNome() + CRLF;
    texto += QString::asprintf("Aulas Não Colocadas: %i", turma->CountModulosPorColocar()) + CRLF;
    for (const Modulo* m : *lista)
        texto += QStringLiteral("Disciplinas: ") + m->GetDescricao() +
                 QString::asprintf("    Duração: %i", m->GetDuracao()) + CRLF;
    Escreve(texto);
}

void COptimizaExecucao::ShowProgresso(int percentagem) {
    std::lock_guard lock(m_LogLock);
    // Ends in a space without a line break, so that successive percentages can follow one another
    // on one line.
    Escreve(QString::asprintf("%i%% ", static_cast<int>(static_cast<short>(percentagem))));
}

void COptimizaExecucao::ShowAulasImpossiveis() {
    std::lock_guard lock(m_LogLock);
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao || solucao->GetModulosImpossiveis().empty())
        return;
    Escreve(QStringLiteral("\nAulas Impossíveis de serem colocadas : \n\n"), true);
    QString texto;
    for (const Modulo* m : solucao->GetModulosImpossiveis()) {
        // A composed module is labelled as a grouping only if it is also a group; other composed
        // modules are listed as ordinary subjects.
        const auto* composto = m->IsComposto() ? dynamic_cast<const ModuloComposto*>(m) : nullptr;
        if (composto && composto->IsGrupo())
            texto += QStringLiteral("    Agrupamento: ") + m->GetDescricao() + QLatin1Char('\n');
        else
            texto += QStringLiteral("    Disciplina : ") + m->GetDescricao() + QLatin1Char('\n');
    }
    Escreve(texto + QLatin1Char('\n'));
}

void COptimizaExecucao::AppendLog(const QString& texto) {
    std::lock_guard lock(m_LogLock);
    Escreve(texto);
}

void COptimizaExecucao::TomaSolucao() {
    if (!m_pTabHora)
        return;
    m_pTabHora->SetOptimizacaoActiva(this, true);
    // Larga does not reset this: it records that the run took the solution at some time, which
    // SaveModified needs to know.
    m_bTomou = true;
}

void COptimizaExecucao::Larga() {
    if (!m_pTabHora)
        return;
    m_pTabHora->SetOptimizacaoActiva(this, false);
    m_pTabHora->SetOptimizacaoEmCurso(this, false);
}

// Clears only the mark of a run in progress. The solution stays marked as this run's, so its
// result can still be stored or dropped.
void COptimizaExecucao::FimDaExecucao() {
    if (m_pTabHora)
        m_pTabHora->SetOptimizacaoEmCurso(this, false);
}

// The worker's report of a normal end. The event is raised last, after the log, the counters and
// the observer, so a thread waiting in CanBreakOptimizacao continues only when they are settled.
void COptimizaExecucao::FimColocacao() {
    FimDaExecucao();
    {
        std::lock_guard lock(m_LogLock);
        Escreve(CRLF + Traco41 + CRLF + QStringLiteral("Fim da Colocação") + CRLF +
                QStringLiteral("Tempo decorrido: ") + TempoDecorrido(m_Inicio) + CRLF);
        m_Fim = Relogio::now();
        m_nFinished = 1;
        m_nRunning = 0;
        if (m_pObserver)
            m_pObserver->OnFimExecucao(false);
    }
    {
        std::lock_guard fim(m_FimMutex);
        m_bFimEvent = true;
    }
    m_FimCond.notify_all();
}

// The worker's report of a run that ended on an error. The reason is expected without a final full
// stop, as one is added to it.
void COptimizaExecucao::FalhaColocacao(const QString& motivo) {
    // What the run wrote into the modules (a phase, half a result) is put back.
    QString reposicao = TextoReposicao;
    CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    CHorarioModulos* inicio = m_pInicio ? m_pInicio->GetCandidato(0) : nullptr;
    // Positions are put back only if the run wrote something; otherwise the modules still stand
    // where they were and the default text already holds.
    if (m_bEscreveu.load() && solucao && inicio) {
        try {
            // Goes through the same route as the run's own writes, so it is made on the same
            // thread as they would be, and it comes before the run is marked as ended.
            EscreveNaSolucao([inicio, solucao] { inicio->CopyToModulos(solucao->GetModulos()); });
        } catch (...) {
            CTrcLogger::Log(3, "COptimizaExecucao::FalhaColocacao(): os horários não foram repostos");
            reposicao = QStringLiteral("Os horários não puderam ser repostos: feche a janela sem gravar.");
        }
    }
    FimDaExecucao();
    const QString texto = motivo + QStringLiteral(".\n") + reposicao;
    {
        std::lock_guard lock(m_LogLock);
        Escreve(CRLF + Traco41 + CRLF + QStringLiteral("A colocação falhou: ") + texto + CRLF +
                    QStringLiteral("Tempo decorrido: ") + TempoDecorrido(m_Inicio) + CRLF,
                true);
        m_Fim = Relogio::now();
        m_nFinished = 1;
        m_nRunning = 0;
        if (m_pObserver)
            m_pObserver->OnFalhaExecucao(texto);
    }
    CTrcLogger::Log(3, "COptimizaExecucao::FalhaColocacao(): %s", qPrintable(motivo));
    {
        std::lock_guard fim(m_FimMutex);
        m_bFimEvent = true;
    }
    m_FimCond.notify_all();
}

// The worker's report of a run stopped on request. It leaves the counters and the closing log text
// to CanBreakOptimizacao, which is waiting for this event on the other thread.
void COptimizaExecucao::BreakExecucao() {
    FimDaExecucao();
    CTrcLogger::Log(2, "COptimizaExecucao::BreakExecucao() ---> fim_event->SetEvent().");
    {
        std::lock_guard lock(m_LogLock);
        if (m_pObserver)
            m_pObserver->OnFimExecucao(true);
    }
    {
        std::lock_guard fim(m_FimMutex);
        m_bFimEvent = true;
    }
    m_FimCond.notify_all();
}

// Returns true when no run is in progress any more, and false when the user chose to let it go on.
// The run continues while the question is open; if it ends by then, the event is already set and
// the wait below returns at once.
bool COptimizaExecucao::CanBreakOptimizacao() {
    if (m_nRunning.load() == 0)
        return true;
    if (AskQuestion(QStringLiteral("Deseja interromper a otimização ?"), MB_YESNO) != IDYES)
        return false;
    if (m_Optimizador)
        m_Optimizador->Stop(1);
    CTrcLogger::Log(2, "COptimizaExecucao::CanBreakOptimizacao() ---> ANTES do LOCK (fim_event).");
    if (m_Espera) {
        // The log lock is not held here: the worker may need it to finish its last line.
        m_Espera([this] {
            std::lock_guard fim(m_FimMutex);
            return m_bFimEvent;
        });
        std::lock_guard fim(m_FimMutex);
        m_bFimEvent = false;
    } else {
        // The log lock is not held here: the worker may need it to finish its last line.
        SuspendeEnvio();
        std::unique_lock fim(m_FimMutex);
        m_FimCond.wait(fim, [this] { return m_bFimEvent; });
        // The event is used up here. Setting m_nRunning to 0 below makes a later call return at
        // the top instead of waiting for a signal that would not come again.
        m_bFimEvent = false;
    }
    CTrcLogger::Log(2, "COptimizaExecucao::CanBreakOptimizacao() ---> DEPOIS do UNLOCK (fim_event).");
    InterrupcaoOtimizacao();
    m_nRunning = 0;
    return true;
}

void COptimizaExecucao::InterrupcaoOtimizacao() {
    std::lock_guard lock(m_LogLock);
    Escreve(CRLF + Traco41 + CRLF + QStringLiteral("Interrupção da otimização") + CRLF +
            QStringLiteral("Tempo decorrido: ") + TempoDecorrido(m_Inicio));
    m_Fim = Relogio::now();
    m_nFinished = 1;
    CTrcLogger::Log(3, "Interrupção da otimização");
}

void COptimizaExecucao::AguardaOptimizador() {
    // The worker may still be between its end report and its last step: the solution is the
    // caller's again only once the optimiser says its run is over.
    if (!m_Optimizador)
        return;
    SuspendeEnvio();
    m_Optimizador->WaitFimExecucao();
}

// For callers that wait for the run's own end: no stop is requested, and the solution is released
// afterwards.
void COptimizaExecucao::WaitFim() {
    AguardaOptimizador();
    Larga();
}

// Closes the run: FECHO_CANCELADO means that it stays open, because the user refused, another run
// is in the way or storing failed. The other two values tell whether the answer was to keep or to
// drop the result.
COptimizaExecucao::EFecho COptimizaExecucao::SaveModified() {
    if (!CanBreakOptimizacao())
        return FECHO_CANCELADO;
    // The question is about what the run changed: a run that left the timetables as they are
    // stored (nothing to place, a failed run put back) closes as after "Não", unasked.
    AguardaOptimizador();
    // The question is skipped only when the solution is still this run's and unaltered. If another
    // run has taken it, the user is asked all the same, and "Sim" then leads to the error below
    // while "Não" closes.
    const bool alterou =
        !m_pTabHora || !m_bTomou || !m_pTabHora->IsSolucaoDe(this) || m_pTabHora->IsSolucaoAlterada();
    const int resposta =
        alterou ? AskQuestion(QStringLiteral("Os horários foram alterados pela colocação automática.\nDeseja "
                                             "gravar as alterações ?"),
                              MB_YESNOCANCEL)
                : IDNO;
    if (resposta == IDCANCEL)
        return FECHO_CANCELADO;
    const bool grava = resposta == IDYES;
    // A run that never took the solution has no result of its own to keep or to drop.
    if (!m_pTabHora || !m_bTomou)
        return grava ? FECHO_GRAVADO : FECHO_DESCARTADO;
    if (!m_pTabHora->IsSolucaoDe(this)) {
        // Another run took the solution after this one: this result is gone from memory, so there
        // is nothing of it to keep, and dropping it changes nothing.
        if (!grava) {
            Larga();
            return FECHO_DESCARTADO;
        }
        ShowErrorBox(QStringLiteral("Impossivel gravar. "), TextoSubstituida, QString());
        return FECHO_CANCELADO;
    }
    // Storing the solution or reloading it would change what another run still works on.
    if (!ComandosOptimizacao::Passa(
            m_pTabHora, grava ? ComandosOptimizacao::GravaHorario : ComandosOptimizacao::DescartaResultado,
            this))
        return FECHO_CANCELADO;
    Larga();
    if (grava) {
        // A write that failed has said why; the result stays in memory, still this run's, and the
        // run stays open, so that nothing is lost and the user can close it again.
        const TEpoca* epoca = m_pTabHora->GetEpoca();
        if (epoca && !m_pTabHora->GravaSolucaoEpoca(epoca->GetNumEpoca())) {
            // Larga has already released the solution above, so it is taken again; without this
            // the next attempt to close would treat the result as replaced by another run's.
            m_pTabHora->SetOptimizacaoActiva(this, true);
            return FECHO_CANCELADO;
        }
        return FECHO_GRAVADO;
    }
    // Dropping the result means reading the stored lessons again, which replaces the positions
    // that the run left in memory.
    m_pTabHora->RecarregaAulas();
    return FECHO_DESCARTADO;
}
