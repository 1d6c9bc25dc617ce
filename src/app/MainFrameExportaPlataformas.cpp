#include "app/MainFrameExportaPlataformas.h"

#include "app/MainFrame.h"
#include "controls/SBDestination.h"
#include "framework/CommandRegistry.h"
#include "framework/WaitCursor.h"
#include "store/TabHora.h"

namespace {

constexpr int ID_EXPORTAR_SIGE = 33041;
constexpr int ID_EXPORTAR_GIAE = 33042;
// "Escolha a pasta onde quer colocar os ficheiros de exportação".
constexpr int TITULO_PASTA_EXPORTACAO = 162;

void Exporta(CMainFrame* frame, bool (TabHora::*exporta)(const QString&)) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    CSBDestination destino(frame, TITULO_PASTA_EXPORTACAO);
    destino.SetFlags(CBrowseForFolder::ReturnOnlyFsDirs | CBrowseForFolder::StatusText);
    destino.SetInitialFolder(tab->GetPastaBD());
    if (!destino.SelectFolder())
        return;
    CWaitCursor espera;
    (tab->*exporta)(destino.GetSelectedFolder());
}

} // namespace

void MainFrameExportaPlataformas::LigaComandos(CMainFrame* frame) {
    CCommandRegistry* r = frame->GetRegistry();
    r->SetHandler(ID_EXPORTAR_SIGE, [frame] { Exporta(frame, &TabHora::ExportaSIGE); });
    r->SetHandler(ID_EXPORTAR_GIAE, [frame] { Exporta(frame, &TabHora::ExportaGIAE); });
}
