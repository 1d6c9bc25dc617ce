#pragma once

#include "assign/AtribDoc.h"
#include "assign/OrvoCommandEx.h"

#include <QString>

// Changes a shared subject's values in every class that has it: one CCmdAlterarDiscAtribEx part per
// class. It never counts as done; it stays on the undo list all the same.
class CCmdAlterarDiscTurmasEx : public COrvoCommandEx {
public:
    CCmdAlterarDiscTurmasEx(CAtribDoc* doc, const QString& descricao, const CAtribDoc::SValores& valores);

    void Do() override;
    void Undo() override;

private:
    QString m_sDescricao;
};
