#pragma once

#include "store/cmd/CmdHorario.h"

#include <vector>

class DiscAtrib;
class GrupoDisc;
class SalaHorario;
class TurmaHorario;

// The lessons of a whole subject group removed from every class of the group. Built before the
// lessons go: it keeps each removed lesson and the flags of every class document it reached.
// The undo places the lessons again and gives the documents their flags back.
class CCmdApagarGrupoAulas : public CCmdHorario {
public:
    CCmdApagarGrupoAulas(TabHora* tab, int dia, int hora, int numHoras, GrupoDisc* grupo);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    // One lesson kept for the undo.
    struct SAula {
        int hora;
        TurmaHorario* turma;
        DiscAtrib* disc;
        SalaHorario* sala;
        bool fixa;
    };
    // The state of one class document before the edit.
    struct SEstado {
        CDocumentoHorario* doc;
        bool modificado;
        bool grupoAlterado;
    };
    const std::vector<SAula>& GetAulas() const { return m_Aulas; }
    const std::vector<SEstado>& GetEstados() const { return m_Estados; }

private:
    std::vector<SAula> m_Aulas;
    std::vector<TurmaHorario*> m_Turmas;
    std::vector<SEstado> m_Estados;
};
