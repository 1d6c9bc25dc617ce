#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

class DiscTurmas;

// Deletes a shared subject: its assignment in every class (parts), then the shared subject itself
// once no class has it. A copy with all its classes is kept; Undo puts the copy back and undoes
// the parts.
class CCmdApagarDiscTurmasEx : public COrvoCommandEx {
public:
    CCmdApagarDiscTurmasEx(CAtribDoc* doc, const QString& descricao);
    ~CCmdApagarDiscTurmasEx() override;

    void Do() override;
    void Undo() override;

private:
    DiscTurmas* m_pCopia = nullptr;
    bool m_bCopiaNoDocumento = false;
};
