#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table AulasDocentesTmp: the teachers' lessons compared while terms are merged.
class CAulasDocSet : public COrvoRecordset {
public:
    explicit CAulasDocSet(CADODatabase* db);
    CAulasDocSet(const CAulasDocSet&) = delete;
    QString GetDefaultSQL() const override { return QStringLiteral("AulasDocentesTmp"); }

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumDoc;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumTurno;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;

private:
    void BindColumns();
};
