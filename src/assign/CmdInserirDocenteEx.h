#pragma once

#include "assign/OrvoCommandEx.h"

class ProfessorHorario;

// Adds a teacher of the store to the document: his timetable, or a new one when he has none.
// Undo takes out a timetable this command added, unless the teacher has non-teaching service; one
// it took from the solution (a teacher the document was not loaded with) goes back there.
class CCmdInserirDocenteEx : public COrvoCommandEx {
public:
    CCmdInserirDocenteEx(CAtribDoc* doc, int numero);
    // A new timetable that the document does not hold is deleted.
    ~CCmdInserirDocenteEx() override;

    void Do() override;
    void Undo() override;
    void LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const override;

private:
    int m_nNumero = 0;
    ProfessorHorario* m_pProfessor = nullptr;
    bool m_bPropria = false;
    bool m_bAdicionou = false;
    bool m_bDaSolucao = false;
};
