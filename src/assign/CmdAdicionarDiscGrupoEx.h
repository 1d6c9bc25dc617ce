#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

class GrupoDisc;

// Adds an assignment to an existing subject group (when the group accepts it) and writes its row;
// Undo deletes the row and takes it out. The group is the document's.
class CCmdAdicionarDiscGrupoEx : public COrvoCommandEx {
public:
    CCmdAdicionarDiscGrupoEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                             GrupoDisc* grupo);

    void Do() override;
    void Undo() override;

private:
    QString m_sTurma;
    QString m_sDescricao;
    GrupoDisc* m_pGrupo = nullptr;
    QString m_sNomeGrupo;
};
