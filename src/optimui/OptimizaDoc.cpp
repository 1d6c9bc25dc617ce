/*
 * Ties an optimisation run to a document window: it starts and stops the run, shows its log and
 * applies its writes to the current solution. Log text and solution writes enter two queues, each
 * with its own lock, and are taken out in the document's thread, the log by a timer through Flush
 * and the writes by a queued call to FazEscritas. End and failure notices take the same queued
 * route. Closing flushes the log first and then destroys the run; from then on the null
 * m_pExecucao makes the start methods return false.
 */
#include "optimui/OptimizaDoc.h"

#include "framework/DocTemplate.h"
#include "framework/FramePrincipal.h"
#include "optim/search/OptimizaExecucao.h"
#include "optimui/OptimizaView.h"
#include "platform/AposEspera.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <QEventLoop>

namespace {

// Waits for the stopped run while the user-interface thread goes on with its timers and queued
// events (the user's input waits).
void EsperaComEventos(const std::function<bool()>& pronto) {
    if (pronto())
        return;
    QEventLoop loop;
    QTimer verifica;
    verifica.setInterval(10);
    // The condition is polled every 10 ms. Capturing by reference works because exec does not
    // return before quit, so the loop and the condition outlive each tick.
    QObject::connect(&verifica, &QTimer::timeout, &loop, [&] {
        if (pronto())
            loop.quit();
    });
    verifica.start();
    // Keeping queued events alive matters: the run's own writes reach this thread as queued calls,
    // and a plain blocking wait would hold them back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// Callable from another thread: the queued call runs f in the thread this object lives in, and Qt
// discards it if the document is destroyed first.
void COptimizaDoc::Depois(std::function<void()> f) {
    QMetaObject::invokeMethod(
        this, [this, f = std::move(f)]() mutable { CAposEspera::Executa(this, std::move(f)); },
        Qt::QueuedConnection);
}

COptimizaDoc::COptimizaDoc(CDocTemplate* tmpl, CFramePrincipal* frame)
    : COrvoDoc(tmpl), m_pFrame(frame), m_pJanela(frame ? frame->GetJanela() : nullptr),
      m_pExecucao(std::make_unique<COptimizaExecucao>(this)) {
    m_pExecucao->SetEspera(EsperaComEventos);
    // The run's writes into the current solution are made here, between two events of this thread,
    // never in the middle of what a command or a paint reads of it.
    m_pExecucao->SetEnvio([this](std::function<void()> escrita) {
        {
            // The lock covers only the push and is released before the call is posted.
            std::lock_guard lock(m_EscritasLock);
            m_Escritas.push_back(std::move(escrita));
        }
        // Never inside a statement's wait for another program's lock either (CAposEspera).
        Depois([this] { FazEscritas(); });
    });
    m_Timer.setInterval(IntervaloLogMs);
    connect(&m_Timer, &QTimer::timeout, this, &COptimizaDoc::Flush);
    m_Timer.start();
}

COptimizaDoc::~COptimizaDoc() {
    Liberta();
}

// Used by both closing and the destructor, so a second call must find nothing to do; the null test
// ensures that.
void COptimizaDoc::Liberta() {
    m_Timer.stop();
    if (!m_pExecucao)
        return;
    // A run still going is stopped and waited for; its text goes nowhere.
    m_pExecucao->SetObserver(nullptr);
    m_pExecucao.reset();
}

void COptimizaDoc::Init(TabHora* tabHora, const CAlgoritmoParam* bloco) {
    m_pTabHora = tabHora;
    if (!m_pExecucao)
        return;
    m_pExecucao->Init(tabHora, bloco, COptimizaExecucao::EOrigem::SolucaoCorrente);
    SetTitle(QStringLiteral("Otimização"));
}

bool COptimizaDoc::StartColocacaoInicial() {
    return m_pExecucao && m_pExecucao->StartColocacaoInicial();
}

bool COptimizaDoc::StartColocacaoIncremental() {
    return m_pExecucao && m_pExecucao->StartColocacaoIncremental();
}

bool COptimizaDoc::StartNewSA() {
    return m_pExecucao && m_pExecucao->StartNewSA();
}

bool COptimizaDoc::StartTabuSearch() {
    return m_pExecucao && m_pExecucao->StartTabuSearch();
}

bool COptimizaDoc::StartHillClimbing() {
    return m_pExecucao && m_pExecucao->StartHillClimbing();
}

void COptimizaDoc::StartEmpty() {
    if (m_pExecucao)
        m_pExecucao->TomaSolucao();
}

// Starts no search: it takes the current solution and queues a heading, which appears at the next
// Flush.
void COptimizaDoc::StartColocacaoCOSA() {
    StartEmpty();
    const QString crlf = QStringLiteral("\r\n");
    Escreve(QStringLiteral("-------------------- Colocação COSA --------------------") + crlf +
            QStringLiteral("Valores Criticos (tempos das aulas > 90% tempos livres)") + crlf);
}

bool COptimizaDoc::IsRunning() const {
    return m_pExecucao && m_pExecucao->IsRunning();
}

bool COptimizaDoc::CanBreakOptimizacao() {
    if (!m_pExecucao)
        return true;
    const bool podeFechar = m_pExecucao->CanBreakOptimizacao();
    // Flushed and refreshed whatever the answer, since the run may have stopped or written text
    // while the question was open.
    Flush();
    if (CFramePrincipal* frame = Frame())
        frame->updateActions();
    return podeFechar;
}

bool COptimizaDoc::SaveModified() {
    if (!m_pExecucao)
        return true;
    // The run has to be out of the way before saving is discussed; a refusal here keeps the
    // document open.
    if (!CanBreakOptimizacao())
        return false;
    // The log is complete on the screen before the question.
    Flush();
    const COptimizaExecucao::EFecho fecho = m_pExecucao->SaveModified();
    if (fecho == COptimizaExecucao::FECHO_CANCELADO)
        return false;
    if (CFramePrincipal* frame = Frame()) {
        // The saved or reloaded solution: the undo records and the windows' pictures are old.
        frame->ClearCmdHorario();
        frame->UpdateHorarioViews(nullptr);
    }
    return true;
}

void COptimizaDoc::OnCloseDocument() {
    // Closing can be requested more than once; the flag makes the release of the run and of the
    // exclusive access happen a single time.
    if (m_bFechado)
        return;
    m_bFechado = true;
    // Must precede Liberta, which stops the timer that would otherwise deliver the last lines.
    Flush();
    Liberta();
    CFramePrincipal* frame = Frame();
    if (!frame)
        return;
    bool outraAberta = false;
    if (CDocTemplate* tmpl = GetTemplate()) {
        for (COrvoDoc* doc : tmpl->GetDocuments()) {
            auto* outro = qobject_cast<COptimizaDoc*>(doc);
            // This document may still be in the template's list, so it is skipped, as are others
            // already closed. The frame leaves its optimising state only when no open one remains.
            outraAberta = outraAberta || (outro && outro != this && !outro->m_bFechado);
        }
    }
    frame->SetOptimizando(outraAberta);
    if (m_bAcessoExclusivo) {
        // Cleared before the release, so the access is given back at most once for this document.
        m_bAcessoExclusivo = false;
        CLink* link = frame->GetLink();
        if (link && link->IsNET())
            link->SetExclusiveAccess(false);
    }
}

COptimizaView* COptimizaDoc::GetView() const {
    for (COrvoView* v : GetViews())
        if (auto* view = qobject_cast<COptimizaView*>(v))
            return view;
    return nullptr;
}

void COptimizaDoc::Escreve(const QString& texto, bool destaque) {
    AppendLog(texto, destaque);
}

void COptimizaDoc::Flush() {
    std::vector<std::pair<QString, bool>> fila;
    {
        std::lock_guard lock(m_FilaLock);
        // Swapping empties the queue in one short step, so a thread adding text does not wait
        // while the view inserts it.
        fila.swap(m_Fila);
    }
    if (fila.empty())
        return;
    COptimizaView* view = GetView();
    if (!view)
        return;
    // Neighbouring pieces of one colour go in one insertion.
    QString junto;
    bool destaque = fila.front().second;
    for (const auto& [texto, vermelho] : fila) {
        // Order is kept and only runs of equal colour are joined: plain "a", plain "b",
        // highlighted "c" give two insertions, "ab" and "c".
        if (vermelho != destaque) {
            view->Acrescenta(junto, destaque);
            junto.clear();
            destaque = vermelho;
        }
        junto += texto;
    }
    // The last group has no colour change after it, so it is inserted here.
    view->Acrescenta(junto, destaque);
}

void COptimizaDoc::AppendLog(const QString& texto, bool destaque) {
    std::lock_guard lock(m_FilaLock);
    m_Fila.emplace_back(texto, destaque);
}

void COptimizaDoc::OnFimExecucao(bool) {
    // Goes through Depois because AposFim touches the view and the frame, which belong to the
    // user-interface thread.
    Depois([this] { AposFim(); });
}

void COptimizaDoc::OnFalhaExecucao(const QString& motivo) {
    Depois([this, motivo] { MostraFalha(motivo); });
}

void COptimizaDoc::FazEscritas() {
    std::vector<std::function<void()>> escritas;
    {
        std::lock_guard lock(m_EscritasLock);
        // One call takes all waiting writes and runs them in order of arrival. If three were
        // queued before the first call, that call runs all three and the other two find an empty
        // list. Running them outside the lock lets new ones be queued meanwhile.
        escritas.swap(m_Escritas);
    }
    for (const auto& escrita : escritas)
        escrita();
}

void COptimizaDoc::AposFim() {
    Flush();
    // "Inter&romper" goes off and the run commands come back.
    if (CFramePrincipal* frame = Frame())
        frame->updateActions();
}

void COptimizaDoc::MostraFalha(const QString& motivo) {
    // The log and the commands are brought up to date before the message box, which holds this
    // function until it is dismissed.
    AposFim();
    ShowMessageBox(QStringLiteral("A otimização falhou: ") + motivo, QString(), MB_ICONSTOP);
}
