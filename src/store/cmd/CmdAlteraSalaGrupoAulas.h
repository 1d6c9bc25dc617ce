#pragma once

#include "store/cmd/CmdHorario.h"

#include <utility>
#include <vector>

class DiscAtrib;
class GrupoDisc;
class SalaHorario;
class TurmaHorario;

// The room of a subject group's lessons changed over the span in every class of the group (the
// change is already made). The undo moves every member's lessons back to the old room and gives
// each class document the flags it had before. Only the lessons the change moved go back: a
// member passed over (its lesson was in another room) keeps its room.
class CCmdAlteraSalaGrupoAulas : public CCmdHorario {
public:
    // movidas: each member lesson the change moved, as (member, hour).
    using Movidas = std::vector<std::pair<DiscAtrib*, int>>;
    CCmdAlteraSalaGrupoAulas(TabHora* tab, int dia, int hora, int numHoras, GrupoDisc* grupo,
                             SalaHorario* antiga, Movidas movidas);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    GrupoDisc* GetGrupo() const { return m_pGrupo; }
    const Movidas& GetMovidas() const { return m_Movidas; }

private:
    struct SEstado {
        CDocumentoHorario* doc;
        bool modificado;
        bool grupoAlterado;
    };
    GrupoDisc* m_pGrupo = nullptr;
    Movidas m_Movidas;
    SalaHorario* m_pAntiga = nullptr;
    std::vector<TurmaHorario*> m_Turmas;
    std::vector<SEstado> m_Estados;
};
