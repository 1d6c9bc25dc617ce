/*
 * Binds the outside day grid as four plain integers, so a day starting at 08:00 has 480 in
 * HoraInicial.
 */
#include "db/tables/ExportHorarioXmlSet.h"

CExportHorarioXmlSet::CExportHorarioXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoHorarioXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CExportHorarioXmlSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("HoraInicial", m_HoraInicial, 0);
    BindInt("HoraFinal", m_HoraFinal, 0);
    BindInt("Tempo", m_Tempo, 0);
}
