#pragma once

#include <QString>

// What the program implements to follow a batch export of timetables: the timetables written and
// the end of the job.
//
// Both calls come from the export's worker thread. An implementation queues what it receives for
// its own thread and returns: it never waits for the user-interface thread, which may itself be
// waiting for the export to end. The values stay valid after the job (and its copies of the
// solutions) has gone.
class CExportObserver {
public:
    virtual ~CExportObserver() = default;
    // One timetable written into the file or the site: its identifier text (TemHorario::GetCodigo)
    // and its kind. Called after the writer has ended, in the order of the job's list.
    virtual void OnItemExportado(const QString& codigo, int tipo) = 0;
    // The job's work has ended, after its notices (also when nothing was written).
    virtual void OnFimExportacao() = 0;
};
