#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

class Turma;

// Adds a new, empty timetable of a class of the store to the document, with its class-director and
// legend rows; its stored prohibitions are deleted. Undo deletes the timetable and the class rows.
class CCmdInserirTurmaEx : public COrvoCommandEx {
public:
    CCmdInserirTurmaEx(CAtribDoc* doc, const QString& sigla);

    void Do() override;
    void Undo() override;

private:
    QString m_sTurma;
    Turma* m_pTurma = nullptr;
    int m_nCodigoCurso = 0;
    int m_nAnoCurso = 0;
};
