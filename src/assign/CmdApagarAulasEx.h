#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>

class CAulasDisc;

// Empties an assignment's grid (lessons and marks) and deletes its lesson and preference rows; its lessons
// leave the class, room and teacher timetables first. Undo puts the kept grid back through a
// CCmdCopiarAulasEx. Used as the temporary command of CCmdCopiarAulasEx's Undo.
class CCmdApagarAulasEx : public COrvoCommandEx {
public:
    CCmdApagarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao);
    ~CCmdApagarAulasEx() override;

    void Do() override;
    void Undo() override;

private:
    QString m_sTurma;
    QString m_sDescricao;
    std::unique_ptr<CAulasDisc> m_pAulas;
};
