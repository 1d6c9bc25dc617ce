#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

class TurmaHorario;

// Deletes a class from the document: its preferences and every assignment (parts), then its
// timetable and class rows. The timetable is the command's until Undo gives it back with its
// course, director and secretaries.
class CCmdApagarTurmaEx : public COrvoCommandEx {
public:
    CCmdApagarTurmaEx(CAtribDoc* doc, const QString& sigla);
    ~CCmdApagarTurmaEx() override;

    void Do() override;
    void Undo() override;
    void Libertados(std::vector<const TemHorario*>& horarios) const override;
    void Retidos(std::vector<const TemHorario*>& horarios) const override;

private:
    QString m_sTurma;
    TurmaHorario* m_pTurma = nullptr;
    bool m_bPropria = false;
    int m_nDirector = 0;
    int m_nSecretario1 = 0;
    int m_nSecretario2 = 0;
    int m_nCodigoCurso = 0;
    int m_nAnoCurso = 0;
    // The print flag of the legend row, which the changes on the way set.
    bool m_bAlterado = false;
};
