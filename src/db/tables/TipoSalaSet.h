#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table TiposSala: the room types.
class CTipoSalaSet : public COrvoRecordset {
public:
    explicit CTipoSalaSet(CADODatabase* db);
    CTipoSalaSet(const CTipoSalaSet&) = delete;

    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Descricao;

private:
    void BindColumns();
};
