#pragma once

#include <functional>

class CImportWizard;
class CMainFrame;

// The imports of "&Ferramentas" from the outside school-management platforms: "Importar de
// SiGES-&DIGITALIS" (the platform's codes of a term) and "Importar da plataforma &NONIO" (a
// whole school into a term, emptied first).
namespace MainFrameImportaPlataformas {

constexpr int ID_IMPORTAR_DIGITALIS = 113;
constexpr int ID_IMPORTAR_NONIO = 121;

// Wires the handlers: the platform's wizard, the question, the import under the wait cursor and,
// when it found data problems, their error list.
void LigaComandos(CMainFrame* frame);

// How the wizard is run: true when it ended with its finish button. A modal run unless replaced
// (tests fill the wizard and answer); null puts the modal run back.
using CorreAssistente = std::function<bool(CImportWizard*)>;
void SetCorreAssistente(CorreAssistente corre);

} // namespace MainFrameImportaPlataformas
