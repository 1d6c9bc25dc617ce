#pragma once

#include "assign/AtribDoc.h"
#include "assign/OrvoCommandEx.h"

#include <QString>

// Copies a class's whole assignment onto another class: the target's own assignment is deleted,
// then each source assignment is inserted with, by option, its teachers, groups, spacing rules,
// lessons and preferences, and the class's preferences. One undo step; never counts as done.
class CCmdCopiarAtribuicaoEx : public COrvoCommandEx {
public:
    CCmdCopiarAtribuicaoEx(CAtribDoc* doc, const QString& origem, const QString& alvo,
                           const CAtribDoc::OpcoesCopia& opcoes);

    void Do() override;
    void Undo() override;

private:
    QString m_sAlvo;
    QString m_sOrigem;
};
