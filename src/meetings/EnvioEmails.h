#pragma once

#include "meetings/EmailDoc.h"
#include "platform/TrabalhoUnico.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CTransporteEmail;

// The sending of prepared notices on a worker thread of its own, so that a server that is slow,
// silent or stalled never holds the window. The worker owns the transport from the start and
// ends it (the closing QUIT, a few seconds at most, cut short by a cancel) before it reports the
// end; it reads nothing of the store and never touches a widget or shows a box: progress and end
// reach the window through the callbacks, which are called on the worker and must only queue (a
// queued signal).
class CEnvioEmails : public CTrabalhoUnico {
public:
    // The window's side of the end: called on the worker once the transport is closed.
    using Fim = std::function<void()>;

    CEnvioEmails(CEmailDoc::SEnvio envio, std::unique_ptr<CTransporteEmail> transporte,
                 CEmailDoc::Progresso progresso, Fim fim);
    // Asks the stop and waits for the worker: the message in flight is abandoned within about a
    // second, and the connection dropped.
    ~CEnvioEmails() override;

    int GetTotal() const { return static_cast<int>(m_Envio.notificacoes.size()); }
    // The message in flight is abandoned and no further message starts. From any thread.
    void Cancela() { m_bCancelado = true; }
    bool IsCancelado() const { return m_bCancelado; }
    // The result, once the worker has ended (IsFim, or after WaitFim).
    const CEmailDoc::SResultado& GetResultado() const { return m_Envio.resultado; }

protected:
    void Run() override;

private:
    CEmailDoc::SEnvio m_Envio;
    std::unique_ptr<CTransporteEmail> m_pTransporte;
    CEmailDoc::Progresso m_Progresso;
    Fim m_Fim;
    std::atomic<bool> m_bCancelado{false};
};
