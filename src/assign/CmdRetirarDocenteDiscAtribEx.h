#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

// Takes a teacher off one assignment: his AtribuicaoDocentes row goes, and when it was his last
// assignment in the class he also loses the class's director or secretary role (memory and
// DirectorTurma). Undo links them again with the old share and restores the role.
class CCmdRetirarDocenteDiscAtribEx : public COrvoCommandEx {
public:
    CCmdRetirarDocenteDiscAtribEx(CAtribDoc* doc, int numero, const QString& descricao, const QString& turma);

    void Do() override;
    void Undo() override;

    // -1 none, 0 director, 1 first secretary, 2 second secretary.
    int GetPapel() const { return m_nPapel; }

private:
    bool m_bRegistado = false;
    int m_nNumero = 0;
    QString m_sDescricao;
    QString m_sTurma;
    QString m_sDisciplina;
    QString m_sTipoAula;
    int m_nDivisao = 0;
    int m_nPercentagem = 0;
    int m_nPapel = -1;
    // The print flag of the class's legend row, written again with the role.
    bool m_bTurmaAlterada = false;
};
