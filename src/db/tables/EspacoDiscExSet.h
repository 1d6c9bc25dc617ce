#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table EspacamentoDisciplinasEx: the spacing rules between subject assignments.
class CEspacoDiscExSet : public COrvoRecordset {
public:
    explicit CEspacoDiscExSet(CADODatabase* db);
    CEspacoDiscExSet(const CEspacoDiscExSet&) = delete;
    // The number for a new spacing rule of the term: one above the highest in
    // use, 1 when the term has none; -1 (after showing the error) on a database error.
    int GetNextNumEspaco(int numEpoca);

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumEspaco;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_Turno;
    COrvoField<int> m_EspacoDias;
    COrvoField<int> m_EspacoHoras;
    COrvoField<int> m_SoTurma;
    COrvoField<int> m_Almoco;
    COrvoField<int> m_MesmaDisciplina;

private:
    void BindColumns();
};
