#pragma once

#include "assign/AtribDoc.h"
#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>
#include <vector>

class CAulasDisc;
class GrupoDisc;
class SalaHorario;

// Changes an assignment's weekly hours, lessons, students, option, preferred room and division
// name, with the durations recomputed. Fewer hours or lessons drop its placed lessons; other hours
// or lessons take it out of its group. Undo restores the old values, group and lessons.
class CCmdAlterarDiscAtribEx : public COrvoCommandEx {
public:
    CCmdAlterarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma,
                           const CAtribDoc::SValores& valores);
    ~CCmdAlterarDiscAtribEx() override;

    void Do() override;
    void Undo() override;

private:
    // What Undo puts back.
    struct SAntigos {
        CAtribDoc::SValores valores;
        SalaHorario* sala = nullptr;
        std::vector<unsigned> duracoes;
        // The print flag, which dropping and placing the lessons set.
        bool alterado = false;
    };

    QString m_sDescricao;
    QString m_sTurma;
    CAtribDoc::SValores m_Novos;
    std::unique_ptr<SAntigos> m_pAntigos;
    std::unique_ptr<CAulasDisc> m_pAulas;
    GrupoDisc* m_pGrupo = nullptr;
};
