#include "model/ExportDoc.h"

#include "model/TemHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <exception>

#include <system_error>

CExportDoc::CExportDoc(TemHorario* owner, const QString& caminho, int filtro)
    : m_pOwner(owner), m_Caminho(caminho), m_nFiltro(filtro) {
    if (!CreateThread())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    Wake();
}

CExportDoc::~CExportDoc() {
    Stop();
}

void CExportDoc::DoWork() {
    // Nothing may leave a worker thread: a failure the writers did not expect is told and logged.
    try {
        m_pOwner->Exportar(m_Caminho, m_nFiltro);
    } catch (const std::exception& e) {
        CTrcLogger::Log(3, "CExportDoc::DoWork(): %s", e.what());
        NotifyErrorBox(QString::fromLocal8Bit(e.what()));
    }
    // One export per worker.
    SetStopFlag();
}

void CExportDoc::EndWork() {
    {
        std::lock_guard lock(m_Mutex);
        m_bFim = true;
    }
    m_Fim.notify_all();
}

void CExportDoc::WaitFim() {
    std::unique_lock lock(m_Mutex);
    m_Fim.wait(lock, [this] { return m_bFim; });
    m_bFim = false;
}

bool CExportDoc::IsFim() const {
    std::lock_guard lock(m_Mutex);
    return m_bFim;
}
