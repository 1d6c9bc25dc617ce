#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>

class CAulasDisc;
class DiscAtrib;

// Gives an assignment the lessons of another (as they were when the command was built: days,
// hours, rooms, fixed marks, with the prohibitions and choices) and rewrites its lesson and
// preference rows. Undo removes them through a CCmdApagarAulasEx.
class CCmdCopiarAulasEx : public COrvoCommandEx {
public:
    CCmdCopiarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                      const DiscAtrib* origem);
    CCmdCopiarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                      const CAulasDisc& aulas);
    ~CCmdCopiarAulasEx() override;

    void Do() override;
    void Undo() override;

private:
    QString m_sTurma;
    QString m_sDescricao;
    std::unique_ptr<CAulasDisc> m_pAulas;
};
