#include "store/ComandosOptimizacao.h"

#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EntradaDaLista.h"
#include "store/TabHora.h"

#include <QString>

const char* const ComandosOptimizacao::Motivo = "Otimização em curso.";

namespace {

constexpr bool AteDecisao = true;
constexpr bool AteFim = false;

} // namespace

const std::vector<ComandosOptimizacao::Entrada>& ComandosOptimizacao::Lista() {
    static const std::vector<Entrada> lista{
        {EdicaoHorario, Recusa, "Impossivel Alterar. ", AteFim,
         "COvWndHor: the enabling of its changing commands, OnCommand, the release of the mouse in a "
         "mode that changes (insert, forbid, preference, drag) and \"Não\" when it closes changed",
         "the timetable windows' changes (insert, move, delete, delete all, change of room, fix, forbidden "
         "and preferred hours and their removal, room reservations, support lessons, the teacher's notes) "
         "and the grid put back by \"Não\": they change the grids and modules the run reads"},
        {AnulaHorario, Recusa, "Impossivel Anular. ", AteFim,
         "CMainFrame: the rule of 33037 and UndoCmdHorario",
         "\"A&nular\" of the main window: it puts back a change of the timetable windows"},
        {GravaHorario, Recusa, "Impossivel gravar. ", AteDecisao, "TabHora::RecusaGravacao",
         "the saves of timetables: \"&Gravar\" of the timetable windows and every writer of the current "
         "solution; until the run window has kept or dropped the result, which is half a run's result "
         "while it runs and not yet accepted after"},
        {AlteraDados, Recusa, "Impossivel alterar. ", AteFim,
         "TabHora::VerificaAlteracao (the record forms' F7, their saves and deletes in edit mode "
         "through RecordFormController and the term form's \"Gerar Calendário\" of a stored term; every "
         "write of the assignment document, CEscritaAtrib)",
         "the record forms (terms, room types, rooms, categories, teacher groups, teachers, subjects, "
         "courses, classes), the assignment editor, its undo and the assignment forms: they change the "
         "records, assignments, groups and spacing rules that the run reads"},
        {ExportaDigitalis, Recusa, "Impossivel exportar. ", AteFim,
         "MainFrameExportaPlataformas (the rule of 33154 and 33155, and their handlers)",
         "the SiGES-DIGITALIS exports: they reload the stored lessons into the current solution first"},
        {Investigacao, Recusa, "Impossivel otimizar. ", AteFim,
         "MainFrameOptimiza (the rule of 33030, 33031, 33032, 33029 and 33022, and their handlers)",
         "\"Tabu Search\", \"New SA\", \"Hill Climbing\", the stop-criterion run and the empty run: each "
         "reloads the stored lessons into the current solution and starts another run on it"},
        {Distancias, Copia, nullptr, AteFim, "CDistanciasSolucoes::Calcula",
         "\"&Distância entre Soluções\": the timetable in memory is compared through a copy, built "
         "there, never the current solution"},
        {ExportaHorarios, Copia, nullptr, AteFim, "CExportThreadDoc: the copy of the current solution",
         "the exports of the term's timetables (\"&Exportar\" > \"&Turmas...\", \"&Docentes...\", "
         "\"&Salas...\"): the export's worker writes a copy of the solution"},
        {Calendario, Copia, nullptr, AteFim, "the calendar windows' solutions of the weeks",
         "the prints and exports of weeks (\"&Calendário\"): each week is loaded into a solution of its "
         "own; the open term is never a week when it has weeks"},
        {ImprimeHorarios, Le, nullptr, AteFim, "the print selection panes",
         "the prints of the term's timetables (\"&Imprimir\" > \"&Turmas...\", \"&Docentes...\", "
         "\"&Salas...\")"},
        {LeJanelas, Le, nullptr, AteFim, "the windows open when the run began",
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

bool ComandosOptimizacao::Permite(const TabHora* tab, Comando comando) {
    const Entrada& entrada = Descricao(comando);
    if (entrada.decisao != Recusa || !tab)
        return true;
    return !(entrada.ateDecisao ? tab->IsOptimizacaoActiva() : tab->IsOptimizacaoEmCurso());
}

bool ComandosOptimizacao::Passa(const TabHora* tab, Comando comando) {
    if (Permite(tab, comando))
        return true;
    const Entrada& entrada = Descricao(comando);
    CTrcLogger::Log(2, "Comando recusado durante uma otimização: %s", entrada.passagem);
    ShowErrorBox(QString::fromUtf8(entrada.recusa), QString::fromUtf8(Motivo), QString());
    return false;
}
