#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

// Takes a teacher off a subject in every class where he teaches it: one part per assignment of
// his with that label.
class CCmdRetirarDocenteDiscTurmaEx : public COrvoCommandEx {
public:
    CCmdRetirarDocenteDiscTurmaEx(CAtribDoc* doc, int numero, const QString& descricao);

    void Do() override;
    void Undo() override;
};
