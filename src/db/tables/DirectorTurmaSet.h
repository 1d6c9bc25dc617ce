#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table DirectorTurma: the class directors of a term.
class CDirectorTurmaSet : public COrvoRecordset {
public:
    explicit CDirectorTurmaSet(CADODatabase* db);
    CDirectorTurmaSet(const CDirectorTurmaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<int> m_NumDoc;
    COrvoField<int> m_1Sec;
    COrvoField<int> m_2Sec;
    COrvoField<QString> m_Sala;
    COrvoField<int> m_Ordem;

private:
    void BindColumns();
};
