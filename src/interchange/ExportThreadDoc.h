#pragma once

#include "platform/TrabalhoUnico.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CExportObserver;
class CSolucaoHorario;
class TabHora;
class TemHorario;

// One batch export of timetables: the job's own copies of the solutions, the timetables to
// export found in them, and the worker that writes them once (CExportacaoHorarios::RunExport).
//
// The copies are made by the constructor, on the user-interface thread, before the worker starts;
// the worker reads only them, so the user may go on editing the live timetables meanwhile. The
// job never shows a box on its own and never waits for the user-interface thread: it tells what
// it wrote through the observer.
class CExportThreadDoc : public CTrabalhoUnico {
public:
    // Copies every week solution (week mode, in the caller's order) or the store's current
    // solution, then finds each timetable of the list in the first copy of the same term or week,
    // by kind and identifier text; a timetable without one is left out.
    CExportThreadDoc(TabHora* owner, const QList<TemHorario*>& horarios, const QString& caminho, int tipo,
                     int formato, bool semanas, const std::vector<CSolucaoHorario*>& solucoes,
                     std::shared_ptr<CExportObserver> observer);
    CExportThreadDoc(const CExportThreadDoc&) = delete;
    CExportThreadDoc& operator=(const CExportThreadDoc&) = delete;
    // Waits until the work has ended, then deletes the copies.
    ~CExportThreadDoc() override;

    // The copies and the timetables found in them, in the list's order.
    const std::vector<std::unique_ptr<CSolucaoHorario>>& GetSolucoes() const { return m_Solucoes; }
    const std::vector<TemHorario*>& GetHorarios() const { return m_Horarios; }
    const QString& GetCaminho() const { return m_sCaminho; }
    int GetTipo() const { return m_nTipo; }
    int GetFormato() const { return m_nFormato; }
    bool IsSemanas() const { return m_bSemanas; }

protected:
    void Run() override;

private:
    std::vector<std::unique_ptr<CSolucaoHorario>> m_Solucoes;
    std::vector<TemHorario*> m_Horarios;
    int m_nTipo;
    int m_nFormato;
    bool m_bSemanas;
    QString m_sCaminho;
    std::shared_ptr<CExportObserver> m_pObserver;
};
