#pragma once

#include "assign/OrvoCommandEx.h"

class ProfessorHorario;

// Deletes a teacher from the document: his support-lesson, note and prohibition rows, every
// assignment he teaches (parts), and his timetable unless he has non-teaching service. The
// timetable taken out is the command's until Undo puts it back and rewrites his rows.
class CCmdApagarDocenteEx : public COrvoCommandEx {
public:
    CCmdApagarDocenteEx(CAtribDoc* doc, int numero);
    ~CCmdApagarDocenteEx() override;

    void Do() override;
    void Undo() override;
    void Libertados(std::vector<const TemHorario*>& horarios) const override;
    void Retidos(std::vector<const TemHorario*>& horarios) const override;
    int GetNumero() const { return m_nNumero; }

private:
    int m_nNumero = 0;
    ProfessorHorario* m_pProfessor = nullptr;
    bool m_bPropria = false;
    // The print flag of the notes row, which the changes on the way set.
    bool m_bAlterado = false;
};
