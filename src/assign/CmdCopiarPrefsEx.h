#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>

class DiscAtrib;
class TemHorario;
class TurmaHorario;

// Replaces a class's (or an assignment's) prohibitions and choices by those of a source taken when
// the command was built, and rewrites its ProibicaoTurmas (ProibicaoDisciplinas) rows. Its first Do
// keeps the target's own preferences, which Undo puts back.
class CCmdCopiarPrefsEx : public COrvoCommandEx {
public:
    // A class from a source class.
    CCmdCopiarPrefsEx(CAtribDoc* doc, const QString& turma, const TurmaHorario* origem);
    // The class's assignment of that label from a source assignment.
    CCmdCopiarPrefsEx(CAtribDoc* doc, const QString& descricao, const QString& turma,
                      const DiscAtrib* origem);
    ~CCmdCopiarPrefsEx() override;

    void Do() override;
    void Undo() override;

private:
    // The target now: the class, or the assignment of the class.
    TemHorario* Alvo() const;
    const QString& Tabela() const;

    bool m_bDisciplina = false;
    QString m_sTurma;
    QString m_sDescricao;
    std::unique_ptr<TemHorario> m_pOrigem;
    std::unique_ptr<TemHorario> m_pAnteriores;
};
