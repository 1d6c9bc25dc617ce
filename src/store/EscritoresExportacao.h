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
// gate and the write; the refusal comes before any memory change, and the worker never reads a
// half-changed term.
//
// Looked at and left out, since no job reads what they change: the saves of timetables and of the
// term (the jobs read their own copies of the grids), the optimisation runs in a window (the live
// solution), a save as a new term and the opening of another term (the main window waits for the
// job first), the consolidation (a term's flag and the teachers' credits), a term copy (its target
// is never the open term, nor a week of it) and a database copy (another file). The read of terms
// from another database runs beside a job: its record changes pass the records' gate one by one,
// it never overwrites the open term (nor, through the gate, a week of it), and a read that fails
// waits for the job before it frees the records to read them again. The platform exports (SIGE,
// GIAE, INOVAR, SiGES-DIGITALIS, NONIO) run on the user-interface thread: nothing else runs meanwhile; the
// NONIO export of every week writes the term's day names from its own list, leaving the weeks' names alone,
// and reloads a week's names as the calendar windows do.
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
