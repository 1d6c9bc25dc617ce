#pragma once

#include <vector>

class TabHora;

// What an optimisation run uses, and every command that can run beside it, in one list.
//
// A run in a window works on its worker from its start (COptimizaExecucao::Start) until it ends,
// is interrupted or fails (TabHora::IsOptimizacaoEmCurso). Meanwhile its worker reads the current
// solution: its modules, the lists of class, teacher and room timetables with their grids, the
// subject assignments, subject groups and spacing rules, the solution's copy of the weights, the
// records they point at (classes, teachers, rooms, subjects, their final terms) and the open term
// (days, hours, lunch, time units); the candidate it moves was built from those modules and points
// at them. It writes in one way only: its result, the modules' positions and through them the
// grids of the class, assignment, teacher and room timetables with their marks of change, at its
// end (the placements also after each of their phases), and the start put back when it fails.
// A run in a window hands each of those writes to the user-interface thread and waits for it
// (COptimizaExecucao::SetEnvio), so that nothing the user-interface thread reads changes in the
// middle of a command or a paint.
//
// After its end the result is the run window's until the window keeps it ("Sim") or drops it
// ("Não") (TabHora::IsOptimizacaoActiva): "Sim" stores what the window showed, so nothing may
// change, reload, replace or rebuild the current solution before, nor the records its lessons
// point at. Every refusal of the list therefore holds from the run's start until that decision:
// with "Otimização em curso." while the run works, then with "O resultado da otimização ainda não
// foi gravado nem descartado.", after the refusal's first text.
//
// So a command beside a run may read the solution and the records on the user-interface thread
// (Le), or work on its own copy taken there (Copia); one that would change what the run reads or
// what its window keeps is refused before it changes anything (Recusa), in memory or in the
// database. The enabling rules of the main window and of the timetable windows ask Permite, so that
// a refused command is shown disabled; its handler asks Passa, which refuses what reaches it by
// another way (a drag, a key, a mode armed before the run). The record forms and the assignment
// windows refuse at F7 and at each write, as for a read-only database. A run window's own decision
// is a command beside the other runs: it asks with itself left out (propria).
//
// Commands whose rule has R (no optimisation window open) are disabled while a run window is open,
// which lasts at least until its decision: the term commands, the record forms, the reports and
// maps, the imports, the database tools, "Limpar &Violações" and the sheets of the parameters. Of
// them, those that reload the stored lessons into the current solution (the placements, the empty
// run, the NONIO export of the term) are listed too, for their handlers refuse as well. Three rows
// of the main window's command table depart from it here: the SiGES-DIGITALIS exports and the
// research runs ("Tabu Search", "New SA", "Hill Climbing", and the stop-criterion run), enabled
// always in the table, are refused from the run's start until its window's decision, because each
// first reloads the stored lessons into the current solution, which holds the run's result, and a
// series of research runs also saves new terms and rebuilds the model; "Distância entre Soluções"
// stays enabled and compares a copy of the current solution rather than rebuilding the current
// solution's modules.
//
// Looked at and left out, each with why it touches nothing the run uses:
//  - "Inter&romper": the run's own stop, which waits for the run's end;
//  - "Sai&r" and the closing of the run window: the run window asks first whether to interrupt
//    its own run and waits for it, and never stops another window's run; "Fecha &tudo" has R;
//  - "&Cascata", "&Ajustar", "Modo &Flutuante", "Barra de Ferramentas", the help commands,
//    "&Acerca..." and "Utilizadores": windows, help and the session server only;
//  - in the timetable windows, the moves of the selection, the legend and subject list shown or
//    hidden, the legend dragged and another class chosen: the window's own state, and the
//    legend's place, which the run neither reads nor writes (the window's save of it is refused
//    meanwhile, as every save of timetables);
//  - closing a timetable window: it holds no unsaved change during a run (the run's command reloaded
//    the stored lessons, dropping them, and every change is refused meanwhile), so it closes
//    without writing or putting anything back;
//  - in the record forms, the moves, the search, the list (F8) and Esc: they read the database and
//    the records (in edit mode a move first writes the record, which AlteraDados refuses); in the
//    assignment editor, the choice of what it shows;
//  - the meeting plans: made when their window opened; their rooms, save (the meeting tables),
//    print, export and e-mail notices read and write the plan and the meeting tables only.
class ComandosOptimizacao {
public:
    enum Comando {
        EdicaoHorario,
        AnulaHorario,
        GravaHorario,
        AlteraDados,
        ExportaDigitalis,
        ExportaNonio,
        Investigacao,
        Colocacao,
        DescartaResultado,
        Distancias,
        ExportaHorarios,
        Calendario,
        ImprimeHorarios,
        LeJanelas,
    };
    enum Decisao {
        // Reads the live solution and records on the user-interface thread, where the run's writes
        // are made: it sees the solution whole, before or after a write.
        Le,
        // Works on its own copy, taken on the user-interface thread.
        Copia,
        // Refused from the run's start until its window has kept or dropped the result, before
        // anything changes.
        Recusa,
    };
    struct Entrada {
        Comando comando;
        Decisao decisao;
        // The refusal's first text (Recusa only).
        const char* recusa;
        // Where the command asks.
        const char* passagem;
        // The commands, and why the decision.
        const char* comandos;
    };

    // Every command, once.
    static const std::vector<Entrada>& Lista();
    static const Entrada& Descricao(Comando comando);

    // For the enabling rules: true unless the command is refused now. A run asking for its own
    // window's decision names itself (propria), and only the other runs count.
    static bool Permite(const TabHora* tab, Comando comando, const void* propria = nullptr);
    // The gate: Permite, else the refusal shown (through the message handler) and false; the
    // caller changes nothing.
    static bool Passa(const TabHora* tab, Comando comando, const void* propria = nullptr);
    // The second text of a refusal: while a run works on the solution, and after its end until
    // its window has kept or dropped the result.
    static const char* const Motivo;
    static const char* const MotivoDecisao;
};
