#pragma once

#include "store/cmd/CmdHorario.h"

#include <vector>

class ProfessorHorario;

// Support lessons placed in a teacher's timetable. It keeps the kind each hour held before (0:
// none); the undo takes the new support lesson away and gives a replaced one its kind back.
class CCmdInserirAulaApoio : public CCmdHorario {
public:
    CCmdInserirAulaApoio(TabHora* tab, int dia, int hora, int numHoras, ProfessorHorario* professor,
                         CDocumentoHorario* doc, std::vector<int> tiposAnteriores = {});
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    ProfessorHorario* GetProfessor() const { return m_pProfessor; }

private:
    ProfessorHorario* m_pProfessor = nullptr;
    std::vector<int> m_TiposAnteriores;
};
