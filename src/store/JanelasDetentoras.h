#pragma once

#include "store/ReferenciasRegistos.h"

#include <functional>
#include <vector>

class ProfessorHorario;
class TemHorario;
class TurmaHorario;

// The open windows that hold records or timetables where the store's checks cannot see them, and
// the one rule every command asks before it takes a class, teacher, room or assignment timetable
// out of memory. Each such window registers here while it is open (Registo):
//   - the assignment document keeps its class and teacher timetables out of the solution while it
//     is open, and its undo list keeps aside the timetables its own deletes took away;
//   - a meeting plan names its classes, and its rooms by sigla until it is saved;
//   - a timetable window holds its timetable, every timetable its lessons name (shown, or kept
//     for "Não" on closing) and, for a class, its assignments (its pane lists them);
//   - the main window's undo list of timetable edits holds what its records name;
//   - the subjects and teachers forms of a class (their cursors) hold the class and its
//     assignments.
// The rules:
//   - ValidaLiberta, asked by every command that frees a timetable or keeps it aside to free later
//     (the record forms' deletes, the assignment editor's deletes, copy and undo, the subjects
//     form's delete and its change that replaces an assignment): refused while another window
//     holds one of them, with the holder's reason;
//     the refusal's first words name what the user asked for (Operacao); a window never refuses
//     its own commands (the asker passes its registration);
//   - ValidaApaga and ValidaRenomeia, asked by the record forms by kind: while the assignment
//     document is open no class, teacher, subject, subject group, room, room type, course,
//     category or teacher group is deleted ("Atribuição aberta."); renames go on, since they
//     change the very record the document shares; while a meeting plan is open no room is deleted
//     or renamed ("Plano de reuniões aberto.");
//   - ValidaNovoProfessor, asked before a teacher's service makes him a timetable: refused while a
//     window keeps his old timetable aside (a teacher never has two);
//   - IsDetido, asked by what cannot be refused (closing the assignment document frees the
//     timetables it emptied): what another window holds is given back to the solution instead.
// What a window holds out of the solution stays part of the term: the store's look-ups "in use" of
// a class or a teacher find it there too (TabHora::GetTurmaHorarioEmUso, GetTurmasEmUso and the
// others), and the term set-up looks at it as at the solution's.
// The calendar windows register nothing: they hold only the week solutions they load themselves,
// within their modal OK.
// What the forms write of a teacher reaches his timetable where such a window holds it.
// UI thread only, as the windows and the forms are.
class CJanelasDetentoras {
public:
    // The kind of window, which gives the reason of a refusal: "Atribuição aberta.", "Plano de
    // reuniões aberto.", "Horário aberto numa janela." (a timetable window, the undo list of its
    // edits).
    enum Janela { Atribuicao, PlanoReunioes, Horario };
    // What the user asked for, which gives the refusal's first words: "Impossivel Apagar. ",
    // "Impossivel Copiar. ", "Impossivel Alterar. ", "Impossivel Anular. ".
    enum Operacao { Apagar, Copiar, Alterar, Anular };
    // Whether the window holds the timetable: it may read or write it later.
    using DetemHorario = std::function<bool(const TemHorario* horario)>;
    // Whether the window keeps aside a timetable of that teacher (out of the solution and of its
    // own lists, to be put back or freed later).
    using RetemProfessor = std::function<bool(int numero)>;
    // Lists the class (teacher) timetables the window holds out of the solution.
    using ListaTurmas = std::function<void(std::vector<TurmaHorario*>& turmas)>;
    using ListaProfessores = std::function<void(std::vector<ProfessorHorario*>& professores)>;

    // Registers the window as open while it lives. A window's document may be freed after the
    // store it registered with (a deferred delete that runs after the database was closed): the
    // registry lets go of its registrations when it goes, and such a registration then does nothing.
    class Registo {
    public:
        Registo(CJanelasDetentoras& janelas, Janela janela, DetemHorario detem = {});
        ~Registo();
        Registo(const Registo&) = delete;
        Registo& operator=(const Registo&) = delete;

        void SetRetidos(RetemProfessor retidos) { m_Retidos = std::move(retidos); }
        void SetForaDaSolucao(ListaTurmas turmas, ListaProfessores professores) {
            m_Turmas = std::move(turmas);
            m_Professores = std::move(professores);
        }

    private:
        friend class CJanelasDetentoras;
        CJanelasDetentoras* m_pJanelas;
        Janela m_Janela;
        DetemHorario m_Detem;
        RetemProfessor m_Retidos;
        ListaTurmas m_Turmas;
        ListaProfessores m_Professores;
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

    // The rule before timetables leave memory (freed now, or kept aside by an undo list to be
    // freed later): VALIDACAO_OK when no window but the asker (pedinte) holds any of them;
    // otherwise the operation's words and the first holder's reason are shown and VALIDACAO_ERRO
    // returned. The caller lists everything that goes: a class with its assignments.
    int ValidaLiberta(const std::vector<const TemHorario*>& horarios, const Registo* pedinte = nullptr,
                      Operacao operacao = Apagar) const;
    // The same question, asked without a box (what a close must keep).
    bool IsDetido(const TemHorario* horario, const Registo* pedinte = nullptr) const;
    // VALIDACAO_OK unless a window keeps aside a timetable of the teacher: then "Impossivel
    // Gravar. " and its reason are shown and VALIDACAO_ERRO returned.
    int ValidaNovoProfessor(int numero) const;

    // Whether the timetable is the class's or one of its assignments': what a window showing a
    // class with its assignments holds.
    static bool IsDaTurma(const TemHorario* horario, const TemHorario* turma);

    // The class (teacher) timetables that open windows hold out of the solution: with the
    // solution's, every one of the term.
    std::vector<TurmaHorario*> GetTurmasForaDaSolucao() const;
    std::vector<ProfessorHorario*> GetProfessoresForaDaSolucao() const;

    // The class (teacher) timetable that an open window holds out of the solution; null when none
    // does.
    TurmaHorario* GetTurmaHorario(const QString& sigla) const;
    ProfessorHorario* GetProfessorHorario(int numero) const;

private:
    int Valida(ReferenciasRegistos::Tipo tipo, bool apagar) const;
    const Registo* Detentor(const TemHorario* horario, const Registo* pedinte) const;

    std::vector<Registo*> m_Registos;
};
