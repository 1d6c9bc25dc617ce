/*
 * Detaches a batch of timetables from the live data, so that it can be written while the user goes
 * on editing. The constructor copies the solutions and swaps each requested timetable for its
 * counterpart in a copy; Run then lends those copies to the batch writer. The copies must outlive
 * the worker, because the timetable list points into them.
 */
#include "interchange/ExportThreadDoc.h"

#include "interchange/ExportObserver.h"
#include "interchange/ExportacaoHorarios.h"
#include "model/TemHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <algorithm>

CExportThreadDoc::CExportThreadDoc(TabHora* owner, const QList<TemHorario*>& horarios, const QString& caminho,
                                   int tipo, int formato, bool semanas,
                                   const std::vector<CSolucaoHorario*>& solucoes,
                                   std::shared_ptr<CExportObserver> observer)
    : m_nTipo(tipo), m_nFormato(formato), m_bSemanas(semanas), m_sCaminho(caminho),
      m_pObserver(std::move(observer)) {
    if (semanas) {
        for (const CSolucaoHorario* solucao : solucoes)
            if (solucao)
                m_Solucoes.push_back(std::make_unique<CSolucaoHorario>(*solucao));
    } else if (owner && owner->GetSolucao()) {
        m_Solucoes.push_back(std::make_unique<CSolucaoHorario>(*owner->GetSolucao()));
    }
    for (const TemHorario* horario : horarios) {
        if (!horario)
            continue;
        // The first copy of the same term or week decides. With weeks 1 and 2 copied, a timetable
        // of week 2 passes over copy 1, and if copy 2 lacks its code it is dropped, not sought
        // further.
        const auto copia = std::find_if(m_Solucoes.begin(), m_Solucoes.end(),
                                        [&](const auto& s) { return s->IsMesmaEpoca(horario->GetOwner()); });
        if (copia == m_Solucoes.end())
            continue;
        QString codigo;
        horario->GetCodigo(codigo);
        if (TemHorario* encontrado = (*copia)->FindHorario(codigo, horario->GetTipo()))
            m_Horarios.push_back(encontrado);
    }
}

CExportThreadDoc::~CExportThreadDoc() {
    // The wait has to happen here: by the time the base destructor runs, the copies that Run reads
    // are already destroyed.
    Termina();
}

void CExportThreadDoc::Run() {
    std::vector<CSolucaoHorario*> solucoes;
    for (const auto& s : m_Solucoes)
        solucoes.push_back(s.get());
    CExportacaoHorarios::RunExport(m_Horarios, m_sCaminho, m_nTipo, m_nFormato, m_bSemanas, solucoes,
                                   m_pObserver.get());
}
