#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

class Turma;

// Adds a new timetable of a class of the store to the document: without assignments, with the
// class's stored director, secretaries, meeting room, order, legend and forbidden hours, whose rows
// stay as they are (a missing class-director or legend row is added). Undo deletes the timetable;
// the rows come back from the journal as they were.
class CCmdInserirTurmaEx : public COrvoCommandEx {
public:
    CCmdInserirTurmaEx(CAtribDoc* doc, const QString& sigla);

    void Do() override;
    void Undo() override;
    void LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const override;

private:
    QString m_sTurma;
    Turma* m_pTurma = nullptr;
    int m_nCodigoCurso = 0;
    int m_nAnoCurso = 0;
    // The timetable was the one the document kept aside for the class: Undo puts it back there.
    bool m_bGuardada = false;
};
