#pragma once

#include "store/cmd/CmdHorario.h"

#include <memory>
#include <vector>

// The records of one user action (a drag, a command over a selection), taken back together by one
// "A&nular": newest first, so that each record finds the timetables as it left them and the
// documents end with the modified state they had before the action. Built by CAccaoHorario when
// an action leaves more than one record; its place is that of the first record.
class CCmdAccaoHorario : public CCmdHorario {
public:
    explicit CCmdAccaoHorario(std::vector<std::unique_ptr<CCmdHorario>> registos);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    const std::vector<std::unique_ptr<CCmdHorario>>& GetRegistos() const { return m_Registos; }

private:
    std::vector<std::unique_ptr<CCmdHorario>> m_Registos;
};
