#pragma once

#include "platform/ThinThread.h"

#include <QString>

#include <condition_variable>
#include <mutex>

class TemHorario;

// The worker that writes one timetable's export file: a thread that runs its owner's
// TemHorario::Exportar once, then ends by itself. The completion event is made before the
// thread can finish and stays signalled until WaitFim consumes it. The owner is not owned.
class CExportDoc : public CThinThread {
public:
    // Starts the worker at once; throws std::system_error when the thread cannot be made.
    CExportDoc(TemHorario* owner, const QString& caminho, int filtro);
    CExportDoc(const CExportDoc&) = delete;
    CExportDoc& operator=(const CExportDoc&) = delete;
    // Stops the thread and waits until it has ended.
    ~CExportDoc() override;

    // Waits, without time-out, until the export has returned; consumes the completion.
    void WaitFim();
    // Whether the export has returned (without consuming it).
    bool IsFim() const;

protected:
    void DoWork() override;
    void EndWork() override;

private:
    TemHorario* m_pOwner;
    QString m_Caminho;
    int m_nFiltro;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Fim;
    bool m_bFim = false;
};
