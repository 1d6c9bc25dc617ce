#pragma once

#include "assign/OrvoCommandEx.h"

#include <memory>

class TurmaHorario;

// Clears a class's prohibitions and choices and deletes its ProibicaoTurmas rows; Undo puts them
// back from a snapshot taken when the command was built. The first part of deleting a class.
class CCmdApagarPrefsEx : public COrvoCommandEx {
public:
    CCmdApagarPrefsEx(CAtribDoc* doc, const TurmaHorario* turma);
    ~CCmdApagarPrefsEx() override;

    void Do() override;
    void Undo() override;

private:
    std::unique_ptr<TurmaHorario> m_pPreferencias;
};
