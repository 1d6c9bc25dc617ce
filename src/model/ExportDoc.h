#pragma once

#include "platform/TrabalhoUnico.h"

#include <QString>

class TemHorario;

// The worker that writes one timetable's export file: a thread that runs its owner's
// TemHorario::Exportar once, then ends by itself. The owner is not owned.
class CExportDoc : public CTrabalhoUnico {
public:
    // Starts the worker at once; throws std::system_error when the thread cannot be made.
    CExportDoc(TemHorario* owner, const QString& caminho, int filtro);
    CExportDoc(const CExportDoc&) = delete;
    CExportDoc& operator=(const CExportDoc&) = delete;
    // Waits until the export has returned and the thread has ended.
    ~CExportDoc() override;

protected:
    void Run() override;

private:
    TemHorario* m_pOwner;
    QString m_Caminho;
    int m_nFiltro;
};
