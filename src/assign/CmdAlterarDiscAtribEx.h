#pragma once

#include "assign/AtribDoc.h"
#include "assign/OrvoCommandEx.h"

#include <QString>

#include <memory>
#include <vector>

class GrelhaSemanal;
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
    };

    QString m_sDescricao;
    QString m_sTurma;
    CAtribDoc::SValores m_Novos;
    std::unique_ptr<SAntigos> m_pAntigos;
    std::unique_ptr<GrelhaSemanal> m_pGrelha;
    GrupoDisc* m_pGrupo = nullptr;
};
