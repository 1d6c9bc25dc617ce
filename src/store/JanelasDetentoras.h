#pragma once

#include "store/ReferenciasRegistos.h"

#include <functional>
#include <vector>

class ProfessorHorario;

// The open windows that hold records where the store's checks cannot see them: the assignment
// document keeps its class and teacher timetables out of the solution while it is open (and, in
// its undo list, the records its own deletes took away), and a meeting plan keeps its rooms by
// sigla until it is saved. Each such window registers here while it is open (Registo), and the
// record forms' checks ask before anything is written, so that no record is freed, nor a room
// renamed, from under it:
//   - while the assignment document is open, no class, teacher, subject, subject group, room,
//     room type, course, category or teacher group is deleted ("Atribuição aberta."); renames go
//     on, since they change the very record the document shares;
//   - while a meeting plan is open, no room is deleted or renamed ("Plano de reuniões aberto.").
// What the forms write of a teacher reaches his timetable where such a window holds it.
// UI thread only, as the windows and the forms are.
class CJanelasDetentoras {
public:
    enum Janela { Atribuicao, PlanoReunioes };
    // The teacher timetables a window holds out of the solution, by teacher number; null for one
    // it does not hold.
    using ProcuraProfessor = std::function<ProfessorHorario*(int numero)>;

    // Registers the window as open while it lives. A window's document may be freed after the
    // store it registered with (a deferred delete that runs after the database was closed): the
    // registry lets go of its registrations when it goes, and such a registration then does nothing.
    class Registo {
    public:
        Registo(CJanelasDetentoras& janelas, Janela janela, ProcuraProfessor professores = {});
        ~Registo();
        Registo(const Registo&) = delete;
        Registo& operator=(const Registo&) = delete;

    private:
        friend class CJanelasDetentoras;
        CJanelasDetentoras* m_pJanelas;
        Janela m_Janela;
        ProcuraProfessor m_Professores;
    };

    CJanelasDetentoras() = default;
    ~CJanelasDetentoras();
    CJanelasDetentoras(const CJanelasDetentoras&) = delete;
    CJanelasDetentoras& operator=(const CJanelasDetentoras&) = delete;

    bool IsAberta(Janela janela) const;

    // VALIDACAO_OK when no open window holds records of that kind; otherwise the box of the
    // refusal ("Impossivel Apagar. " for a delete, "Impossivel Gravar. " for a rename, and the
    // window's reason) is shown and VALIDACAO_ERRO returned.
    int ValidaApaga(ReferenciasRegistos::Tipo tipo) const;
    int ValidaRenomeia(ReferenciasRegistos::Tipo tipo) const;

    // The teacher's timetable that an open window holds out of the solution; null when none does.
    ProfessorHorario* GetProfessorHorario(int numero) const;

private:
    int Valida(ReferenciasRegistos::Tipo tipo, bool apagar) const;

    std::vector<Registo*> m_Registos;
};
