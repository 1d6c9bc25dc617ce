#pragma once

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
    CCmdAlterarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma, double horas,
                           int numAulas, int alunos, bool opcao, const QString& sala,
                           const QString& nomeTurno);
    ~CCmdAlterarDiscAtribEx() override;

    void Do() override;
    void Undo() override;

private:
    struct SValores {
        double horas = 0.0;
        int numAulas = 0;
        int alunos = 0;
        bool opcao = false;
        SalaHorario* sala = nullptr;
        QString nomeTurno;
        std::vector<unsigned> duracoes;
    };

    QString m_sDescricao;
    QString m_sTurma;
    double m_dHoras = 0.0;
    int m_nNumAulas = 0;
    int m_nAlunos = 0;
    bool m_bOpcao = false;
    QString m_sSala;
    QString m_sNomeTurno;
    std::unique_ptr<SValores> m_pAntigos;
    std::unique_ptr<GrelhaSemanal> m_pGrelha;
    GrupoDisc* m_pGrupo = nullptr;
};
