/*
 * Decides whether a command may go ahead while an optimisation run works or its result awaits a
 * decision. A fixed table gives each command its decision and texts; Descricao finds the row,
 * Permite combines it with the store's state, and Passa adds a log line and an error box when the
 * answer is no. The gate only answers and changes no data, so a handler has to call Passa before
 * its first change and stop when it gets false.
 */
#include "store/ComandosOptimizacao.h"

#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EntradaDaLista.h"
#include "store/TabHora.h"

#include <QString>

const char* const ComandosOptimizacao::Motivo = "Otimização em curso.";
const char* const ComandosOptimizacao::MotivoDecisao =
    "O resultado da otimização ainda não foi gravado nem descartado.";

// A new Comando needs its own row here, since a lookup that finds none falls back to the first
// row, EdicaoHorario. That row is a Recusa, so a command without a row would be refused during a
// run, under the text "Impossivel Alterar. ". Keep a refusing row first.
const std::vector<ComandosOptimizacao::Entrada>& ComandosOptimizacao::Lista() {
    // Built on the first call and kept until the program ends, so the references that Descricao
    // hands out stay valid. Recusa rows carry a first text; Copia and Le rows hold nullptr there,
    // which Passa never shows because Permite lets those commands through.
    static const std::vector<Entrada> lista{
        {EdicaoHorario, Recusa, "Impossivel Alterar. ",
         "COvWndHor: the enabling of its changing commands, OnCommand, the release of the mouse in a "
         "mode that changes (insert, forbid, preference, drag) and \"Não\" when it closes changed",
         "the timetable windows' changes (insert, move, delete, delete all, change of room, fix, forbidden "
         "and preferred hours and their removal, room reservations, support lessons, the teacher's notes) "
         "and the grid put back by \"Não\": they change the grids and modules the run reads, and after "
         "its end the result its window keeps (\"Não\" would put back the stored grid of one timetable)"},
        {AnulaHorario, Recusa, "Impossivel Anular. ", "CMainFrame: the rule of 33037 and UndoCmdHorario",
         "\"A&nular\" of the main window: it puts back a change of the timetable windows"},
        {GravaHorario, Recusa, "Impossivel gravar. ",
         "TabHora::RecusaGravacao, and COptimizaExecucao::SaveModified for \"Sim\" of another run window",
         "the saves of timetables: \"&Gravar\" of the timetable windows and every writer of the current "
         "solution, which is half a run's result while it runs and not yet accepted after; \"Sim\" of a "
         "run window while another run works on the solution"},
        {AlteraDados, Recusa, "Impossivel alterar. ",
         "TabHora::VerificaAlteracao (the record forms' F7, their saves and deletes in edit mode "
         "through RecordFormController and the term form's \"Gerar Calendário\" of a stored term; every "
         "write of the assignment document, CEscritaAtrib)",
         "the record forms (terms, room types, rooms, categories, teacher groups, teachers, subjects, "
         "courses, classes), the assignment editor, its undo and the assignment forms: they change the "
         "records, assignments, groups and spacing rules that the run reads and that the result's "
         "lessons point at when its window keeps it"},
        {ExportaDigitalis, Recusa, "Impossivel exportar. ",
         "MainFrameExportaPlataformas (the rule of 33154 and 33155, their handlers and their reload)",
         "the SiGES-DIGITALIS exports: they reload the stored lessons into the current solution first"},
        {ExportaNonio, Recusa, "Impossivel exportar. ",
         "MainFrameExportaPlataformas (the rule of 33193, its handler and its reload; the rule has R)",
         "the NONIO export of the term: it reloads the stored lessons into the current solution first "
         "(the export of the weeks loads each week into a solution of its own)"},
        {Investigacao, Recusa, "Impossivel otimizar. ",
         "MainFrameOptimiza (the rule of 33030, 33031, 33032, 33029 and 33022, their handlers and their "
         "reload), COptimizaUtil::Init",
         "\"Tabu Search\", \"New SA\", \"Hill Climbing\", the stop-criterion run and the empty run: each "
         "reloads the stored lessons into the current solution and opens another run window on it; a "
         "series of them saves new terms and rebuilds the model"},
        {Colocacao, Recusa, "Impossivel otimizar. ",
         "MainFrameOptimiza (the rule of 32940, 32945 and 32944, their handlers and their reload; the rule "
         "has R)",
         "\"&Colocação Inicial\", \"&Incremental...\" and \"I&terativa\": each reloads the stored lessons "
         "into the current solution and opens another run window on it"},
        {DescartaResultado, Recusa, "Impossivel descartar. ", "COptimizaExecucao::SaveModified",
         "\"Não\" of a run window whose result the current solution shows, while another run works on "
         "it: it reloads the stored lessons into the current solution"},
        {Distancias, Copia, nullptr, "CDistanciasSolucoes::Calcula",
         "\"&Distância entre Soluções\": the timetable in memory is compared through a copy, built "
         "there, never the current solution"},
        {ExportaHorarios, Copia, nullptr, "CExportThreadDoc: the copy of the current solution",
         "the exports of the term's timetables (\"&Exportar\" > \"&Turmas...\", \"&Docentes...\", "
         "\"&Salas...\"): the export's worker writes a copy of the solution"},
        {Calendario, Copia, nullptr, "the calendar windows' solutions of the weeks",
         "the prints and exports of weeks (\"&Calendário\"): each week is loaded into a solution of its "
         "own; the open term is never a week when it has weeks"},
        {ImprimeHorarios, Le, nullptr, "the print selection panes",
         "the prints of the term's timetables (\"&Imprimir\" > \"&Turmas...\", \"&Docentes...\", "
         "\"&Salas...\")"},
        {LeJanelas, Le, nullptr, "the windows open when the run began",
         "the report lists (sort, print, export, a row's timetable opened), the overview maps (scroll, "
         "print, export), and the timetable windows' print, preview, export of one timetable and the "
         "related timetables opened by a double click: the export of one timetable reads it on its "
         "worker under the timetable's lock, which every change of its grid takes"},
    };
    return lista;
}

const ComandosOptimizacao::Entrada& ComandosOptimizacao::Descricao(Comando comando) {
    return EntradaDaLista(Lista(), &Entrada::comando, comando);
}

bool ComandosOptimizacao::Permite(const TabHora* tab, Comando comando, const void* propria) {
    // The decision is looked at first, so Le and Copia commands pass without asking the store.
    // With no store there is no run to protect, and everything is permitted.
    if (Descricao(comando).decisao != Recusa || !tab)
        return true;
    // Asks for the wider state, which lasts beyond the run's end until its window's decision;
    // IsOptimizacaoEmCurso here would let a change through between the two.
    return !tab->IsOptimizacaoActiva(propria);
}

bool ComandosOptimizacao::Passa(const TabHora* tab, Comando comando, const void* propria) {
    // Past this point tab is not null and the row is a Recusa, because Permite answers true
    // otherwise; the lines below rely on both when they use tab and entrada.recusa.
    if (Permite(tab, comando, propria))
        return true;
    const Entrada& entrada = Descricao(comando);
    // The refusal is already settled; this only picks the wording. For GravaHorario while the run
    // works, the box shows "Impossivel gravar. " and Motivo; after its end, with the result
    // undecided, it shows MotivoDecisao.
    const bool emCurso = tab->IsOptimizacaoEmCurso(propria);
    // The log names the place that asks, not the command, and passagem goes to a %s, so each
    // refusing row needs one that is not null.
    CTrcLogger::Log(2, "Comando recusado durante uma otimização%s: %s", emCurso ? "" : " por decidir",
                    entrada.passagem);
    // The texts are narrow literals with accented letters, hence fromUtf8.
    ShowErrorBox(QString::fromUtf8(entrada.recusa), QString::fromUtf8(emCurso ? Motivo : MotivoDecisao),
                 QString());
    return false;
}
