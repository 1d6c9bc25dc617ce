#pragma once

class CMainFrame;

// "&Reuniões..." of "&Ferramentas": the choice of configuration, classes and floating teachers,
// then the meetings window on a new plan or on the configuration's saved plan.
namespace MainFrameReunioes {

constexpr int ID_REUNIOES = 32968;

// Wires the handler.
void LigaComandos(CMainFrame* frame);

} // namespace MainFrameReunioes
