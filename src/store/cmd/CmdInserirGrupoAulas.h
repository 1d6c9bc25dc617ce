#pragma once

#include "store/cmd/CmdHorario.h"

#include <vector>

class DiscAtrib;
class GrupoDisc;
class SalaHorario;
class TurmaHorario;

// The lessons of a whole subject group placed in every class of the group. Building the record
// places them: it chooses the rooms (asking when a member or the group has none free; No cancels
// and leaves the record empty), then places one lesson of every member on each shown hour of the
// span. The undo removes exactly the lessons it placed and gives each class document the flags it
// had before.
class CCmdInserirGrupoAulas : public CCmdHorario {
public:
    // sala: the room every member takes; none to choose. doc: the calling class window's document.
    CCmdInserirGrupoAulas(TabHora* tab, int dia, int hora, int numHoras, GrupoDisc* grupo, SalaHorario* sala,
                          CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    // One lesson placed.
    struct SAula {
        int hora;
        TurmaHorario* turma;
        DiscAtrib* disc;
    };
    struct SEstado {
        CDocumentoHorario* doc;
        bool modificado;
        bool grupoAlterado;
    };
    bool IsCancelado() const { return m_bCancelado; }
    const std::vector<SAula>& GetAulas() const { return m_Aulas; }

private:
    // The room of each member, in the group's order; false when the user cancelled.
    bool EscolheSalas(GrupoDisc* grupo, SalaHorario* sala, std::vector<SalaHorario*>& salas);
    void GuardaEstado(CDocumentoHorario* doc);

    std::vector<SAula> m_Aulas;
    std::vector<SEstado> m_Estados;
    bool m_bCancelado = false;
};
