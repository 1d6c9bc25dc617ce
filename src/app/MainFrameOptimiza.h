#pragma once

#include <functional>

class CMainFrame;
class TurmaHorario;

// The optimisation commands of the main window ("&Otimização", the two commands without a menu
// item and "&Distância entre Soluções" of "&Ferramentas").
namespace MainFrameOptimiza {

// Wires the handlers and the makers of the run windows (template 5).
void LigaComandos(CMainFrame* frame);
// The parts of the enabling rules that the optimisation adds: the research runs are off while a
// run is going on (ComandosOptimizacao::Investigacao).
bool IsRuleOk(const CMainFrame* frame, int id);
// The commands enabled without a term (the research runs, the stop criterion, the SiGES-DIGITALIS
// exports) refuse while none is open: an exclamation box "Nenhuma época aberta.", and false.
bool TemEpocaAberta(CMainFrame* frame);
// The stored lessons of the term replace the current solution. Unsaved edits of the timetable
// windows would be lost: the user is asked first, and No changes nothing (false). Afterwards the
// undo records are gone and the timetable windows show the lessons read.
bool RecarregaAulas(CMainFrame* frame);

// The class chooser of "&Incremental...": the class chosen, null when cancelled. The class picker
// unless replaced; null puts the picker back.
using SeletorTurma = std::function<TurmaHorario*(CMainFrame*)>;
void SetSeletorTurma(SeletorTurma seletor);

} // namespace MainFrameOptimiza
