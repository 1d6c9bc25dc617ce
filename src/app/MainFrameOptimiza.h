#pragma once

#include "store/ComandosOptimizacao.h"

#include <functional>

class CMainFrame;
class TurmaHorario;

// The optimisation commands of the main window ("&Otimização", the two commands without a menu
// item and "&Distância entre Soluções" of "&Ferramentas").
namespace MainFrameOptimiza {

// Wires the handlers and the makers of the run windows (template 5).
void LigaComandos(CMainFrame* frame);
// The parts of the enabling rules that the optimisation adds: the research runs and the placements
// are off from a run's start until its window has kept or dropped the result
// (ComandosOptimizacao::Investigacao, Colocacao).
bool IsRuleOk(const CMainFrame* frame, int id);
// The commands enabled without a term (the research runs, the stop criterion, the SiGES-DIGITALIS
// exports) refuse while none is open: an exclamation box "Nenhuma época aberta.", and false.
bool TemEpocaAberta(CMainFrame* frame);
// The stored lessons of the term replace the current solution. A run's result that its window has
// not yet kept or dropped is never replaced: the command's row of the list refuses (false). Unsaved
// edits of the timetable windows would be lost: the user is asked first, and No changes nothing
// (false). Afterwards the undo records are gone and the timetable windows show the lessons read.
bool RecarregaAulas(CMainFrame* frame, ComandosOptimizacao::Comando comando);

// The class chooser of "&Incremental...": the class chosen, null when cancelled. The class picker
// unless replaced; null puts the picker back.
using SeletorTurma = std::function<TurmaHorario*(CMainFrame*)>;
void SetSeletorTurma(SeletorTurma seletor);

} // namespace MainFrameOptimiza
