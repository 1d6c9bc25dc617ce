#pragma once

#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>
#include <vector>

class DiscAtrib;
class DiscTurmas;
class EspacoDiscEx;
class CAulasDisc;
class GrupoDisc;

// Deletes a subject assignment of a class: its teachers leave it (parts; a teacher for whom it was
// the only assignment leaves the document), it leaves its group, spacing rules and shared subject,
// and its rows go. A snapshot of its values with a copy of its grid is kept: Undo inserts the
// snapshot in its place with its lessons, preferences, teachers, group and rules.
class CCmdApagarDiscAtribEx : public COrvoCommandEx {
public:
    CCmdApagarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma);
    ~CCmdApagarDiscAtribEx() override;

    void Do() override;
    void Undo() override;
    void Libertados(std::vector<const TemHorario*>& horarios) const override;

private:
    QString m_sDescricao;
    QString m_sTurma;
    DiscTurmas* m_pDiscTurmas = nullptr;
    DiscAtrib* m_pCopia = nullptr;
    bool m_bCopiaEntregue = false;
    std::unique_ptr<CAulasDisc> m_pAulas;
    GrupoDisc* m_pGrupo = nullptr;
    std::vector<EspacoDiscEx*> m_Espacos;
    // The print flag of the legend row, which placing the lessons again sets.
    bool m_bAlterado = false;
};
