#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>
#include <QStringList>

class GrupoDisc;

// Creates a new subject group of a class, named for the class (CAtribDoc::GetNovoNomeGrupo), with
// the listed assignments of the class and their rows. Undo takes the members out, removes the
// group and deletes it.
class CCmdAdicionarGrupoEx : public COrvoCommandEx {
public:
    CCmdAdicionarGrupoEx(CAtribDoc* doc, const QString& turma, const QStringList& descricoes, bool mesmaSala);

    void Do() override;
    void Undo() override;

    const QString& GetNomeGrupo() const { return m_sNome; }

private:
    QString m_sTurma;
    QStringList m_Descricoes;
    bool m_bMesmaSala = false;
    GrupoDisc* m_pGrupo = nullptr;
    QString m_sNome;
};
