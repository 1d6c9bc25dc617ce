#pragma once

#include "store/cmd/CmdHorario.h"

class ProfessorHorario;

// Support lessons removed from a teacher; the undo places them again where the cell is not
// forbidden.
class CCmdApagarAulaApoio : public CCmdHorario {
public:
    CCmdApagarAulaApoio(TabHora* tab, int dia, int hora, int numHoras, int tipo, ProfessorHorario* professor,
                        CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    ProfessorHorario* GetProfessor() const { return m_pProfessor; }
    int GetTipo() const { return m_nTipo; }

private:
    ProfessorHorario* m_pProfessor = nullptr;
    int m_nTipo = 0;
};
