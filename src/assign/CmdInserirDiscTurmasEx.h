#pragma once

#include "assign/OrvoCommandEx.h"
#include "model/LessonType.h"

#include <QString>

class DiscTurmas;

// Adds a new shared subject, with no class yet, to the document; Undo takes it out again. It is
// the command's whenever the document does not hold it.
class CCmdInserirDiscTurmasEx : public COrvoCommandEx {
public:
    CCmdInserirDiscTurmasEx(CAtribDoc* doc, const QString& disciplina, LessonType tipo,
                            const QString& nomeTurno, int numAulas, double horas, int alunos, bool opcao,
                            const QString& sala);
    ~CCmdInserirDiscTurmasEx() override;

    void Do() override;
    void Undo() override;

private:
    QString m_sDescricao;
    DiscTurmas* m_pDiscTurmas = nullptr;
    bool m_bPropria = false;
};
