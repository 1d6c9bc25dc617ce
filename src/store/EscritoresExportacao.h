#pragma once

#include <vector>

class TabHora;

// What a running export of timetables reads, and every writer that could change it, in one list.
//
// A batch or calendar export works on a worker, on its own copies of the solutions (the term's,
// or the chosen weeks'); but the copies' timetables still point at the live records and terms:
// the classes, teachers, rooms, subjects, courses, categories, groups and room types, the open
// term (the store's own pointer to it included) and every week exported, each with its definition,
// its names of days, hours and extra hours, its titles, legends and colours.
//
// While a job runs, each writer of the list passes the gate (Passa) before it changes anything,
// in memory or in the database. A writer that would change what a job reads is refused with the
// one sentence of every such refusal ("Impossivel Gravar. " or, for a delete, "Impossivel
// Apagar. ", then "Exportação de horários em curso."); one that would change nothing goes on. The
// writers run on the user-interface thread, where jobs are started, so no job starts between the
// gate and the write; the refusal comes before any memory change and before any row is written,
// never after a commit, and the worker never reads a half-changed term.
//
// A write that the gate lets through because it changes nothing changes nothing in memory either:
// every record's and term's setter, and every load or copy of a term's names, compares and assigns
// only the values that differ (platform/AtribuiSeDiferente.h), texts, lists, numbers and pointers
// alike, so no field that a job reads is written by a write of the value it already holds, and no
// text or list given a new buffer.
//
// Looked at and left out, each with what it does after its commit and why no job reads it:
//  - the saves of timetables and of the term ("Gravar", the windows' saves, the assignment
//    editor's and forms' writes of assignments and services): they change the live solution, its
//    grids, assignments and marks of change; a job reads its own copies of the solutions;
//  - the optimisation runs in a window: the result goes into the live solution, as above;
//  - a save as a new term and the opening of another term: the main window waits for the job before
//    either writes or switches, so none runs beside them;
//  - a database copy: it writes another file and changes nothing in memory;
//  - the read of terms from another database runs beside a job: its record changes pass the
//    records' gate one by one (a record it finds unchanged keeps its texts), and it never overwrites
//    the open term (nor, through the gate, a week of it), so the terms it changes in memory are none
//    that a job reads; a read that fails waits for the job before it frees the records to read them
//    again;
//  - the platform exports (SIGE, GIAE, INOVAR, SiGES-DIGITALIS, NONIO) run on the user-interface
//    thread: nothing else runs meanwhile; the NONIO export of every week writes the term's day
//    names from its own list, leaving the weeks' names alone, and reloads a week's names as the
//    calendar windows do (through NomesEpoca).
class EscritoresExportacao {
public:
    enum Escritor {
        AlteraRegisto,
        ApagaRegisto,
        DefinicaoEpoca,
        NomesEpoca,
        ReplicaCalendario,
        SerieInvestigacao,
        JuntaEpoca,
        ImportaPlataforma,
        LeBaseDados,
        CopiaEpoca,
        ConsolidaEpoca,
    };
    struct Entrada {
        Escritor escritor;
        // Refused as a delete rather than as a write.
        bool apaga;
        // Where the writer passes the gate.
        const char* passagem;
        // The commands that reach it.
        const char* comandos;
    };

    // Every writer, once.
    static const std::vector<Entrada>& Lista();
    static const Entrada& Descricao(Escritor escritor);

    // The gate. True when the writer may go on: no job runs, or the write changes nothing that a
    // job reads (altera false). Otherwise the refusal is shown and the answer is false; the caller
    // changes nothing.
    static bool Passa(const TabHora* tab, Escritor escritor, bool altera = true);
};
