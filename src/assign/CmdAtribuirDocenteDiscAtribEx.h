#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

// Gives an assignment to a teacher (after the incompatible-hours question when his timetable
// clashes with its lessons) and writes the AtribuicaoDocentes row; a teacher not yet in the
// document is added first (part). Undo deletes the row and unlinks them.
class CCmdAtribuirDocenteDiscAtribEx : public COrvoCommandEx {
public:
    CCmdAtribuirDocenteDiscAtribEx(CAtribDoc* doc, int numero, const QString& descricao,
                                   const QString& turma);

    void Do() override;
    void Undo() override;

private:
    int m_nNumero = 0;
    QString m_sDescricao;
    QString m_sTurma;
};
