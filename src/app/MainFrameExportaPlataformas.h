#pragma once

class CMainFrame;

// The commands of "&Ferramentas" that write the open term for the outside school-management
// platforms: "Exportar para &SIGE" and "Exportar para &GIAE".
namespace MainFrameExportaPlataformas {

// Wires the two handlers: each asks for the folder (starting in the open database's folder)
// and writes the files there under the wait cursor; the store shows what went wrong.
void LigaComandos(CMainFrame* frame);

} // namespace MainFrameExportaPlataformas
