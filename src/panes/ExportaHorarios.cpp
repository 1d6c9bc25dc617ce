/*
 * Holds one replaceable export function for the whole program and ties the main window to it.
 * InstallExportacao stores a function that asks for the file, starts the worker and updates the
 * window's export flag; Exporta passes a request to whatever is installed. News from the worker
 * comes back through CObservadorJanela, and the end of a job has the flag read again from the
 * store's job.
 */
#include "panes/ExportaHorarios.h"

#include "framework/FramePrincipal.h"
#include "framework/WaitCursor.h"
#include "interchange/ExportObserver.h"
#include "interchange/ExportacaoHorarios.h"
#include "platform/ProgressHandler.h"
#include "platform/TrabalhoUnico.h"
#include "store/TabHora.h"

#include <QMainWindow>
#include <QMetaObject>

namespace {
// Built on first use, so it exists however early Install is called. It starts empty, which
// Disponivel reports as false.
CExportaHorarios::Exportador& Actual() {
    static CExportaHorarios::Exportador exportador;
    return exportador;
}

// The export flag follows the store's job: set while it has one that has not ended. A job's end
// arrives queued, possibly once a later job has started, so it is read again here.
void ActualizaExportando(CFramePrincipal* frame) {
    TabHora* tab = frame->GetTabHora();
    const CTrabalhoUnico* job = tab ? tab->GetExportThread() : nullptr;
    frame->SetExportando(job && !job->IsFim());
}

// What a job tells, passed to the main window. Called on the worker: everything goes queued.
class CObservadorJanela : public CExportObserver {
public:
    explicit CObservadorJanela(CFramePrincipal* frame) : m_pFrame(frame) {}
    void OnItemExportado(const QString& codigo, int tipo) override {
        m_pFrame->PostItemExported(codigo, tipo);
    }
    void OnFimExportacao() override {
        // Copied to a local so that the queued call captures the frame and not this observer,
        // which may be gone by the time the call runs.
        CFramePrincipal* frame = m_pFrame;
        QMetaObject::invokeMethod(
            frame->GetJanela(), [frame] { ActualizaExportando(frame); }, Qt::QueuedConnection);
    }

private:
    CFramePrincipal* m_pFrame;
};

} // namespace

void CExportaHorarios::Install(Exportador exportador) {
    Actual() = std::move(exportador);
}

bool CExportaHorarios::Disponivel() {
    return static_cast<bool>(Actual());
}

void CExportaHorarios::Exporta(TabHora* tabHora, const SPedido& pedido) {
    // Calling an empty std::function throws, so without an installed export the request is dropped
    // quietly.
    if (Actual())
        Actual()(tabHora, pedido);
}

void CExportaHorarios::InstallExportacao(CFramePrincipal* frame) {
    if (!frame) {
        Install(nullptr);
        CProgressHandler::Install({});
        return;
    }
    Install([frame](TabHora* tabHora, const SPedido& pedido) {
        QString caminho;
        int formato = CExportacaoHorarios::FormatoWord;
        // Leaving the file dialog without a choice ends here, before a job is started or the flag
        // touched.
        if (!CExportacaoHorarios::EscolheFicheiro(pedido.nome, caminho, formato))
            return;
        {
            // The inner block limits the wait cursor to the start of the job.
            CWaitCursor espera;
            if (!CExportacaoHorarios::StartExportThread(tabHora, pedido.horarios, caminho, pedido.tipo,
                                                        formato, pedido.calendario, pedido.solucoes,
                                                        std::make_shared<CObservadorJanela>(frame)))
                return;
        }
        ActualizaExportando(frame);
    });
    frame->SetExportStopper([frame] {
        TabHora* tab = frame->GetTabHora();
        if (tab && tab->GetExportThread()) {
            CWaitCursor espera;
            CExportacaoHorarios::StopExportThread(tab);
        }
        frame->SetExportando(false);
    });
    CProgressHandler::Install([frame](int percent) { frame->PostProgress(percent); });
}
