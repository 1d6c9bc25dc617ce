#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoHorarioXml: per term, the outside platform's day grid in minutes
// after midnight (first and last minute) and the length of one of its periods.
class CExportHorarioXmlSet : public COrvoRecordset {
public:
    explicit CExportHorarioXmlSet(CADODatabase* db);
    CExportHorarioXmlSet(const CExportHorarioXmlSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_HoraInicial;
    COrvoField<int> m_HoraFinal;
    COrvoField<int> m_Tempo;

private:
    void BindColumns();
};
