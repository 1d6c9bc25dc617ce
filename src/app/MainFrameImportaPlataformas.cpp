/*
 * Runs the wizard-led imports of school data from the SiGES-DIGITALIS and NONIO platforms into a
 * term. LigaComandos ties both menu commands to Importa, which takes the wizard, the confirmation,
 * the closing of windows, the import and the error list in that order and gives up at the first
 * refusal. The wizard is run through one replaceable function, which Corre holds for the whole
 * program.
 */
#include "app/MainFrameImportaPlataformas.h"

#include "app/MainFrame.h"
#include "app/MainFrameExportaPlataformas.h"
#include "framework/CommandRegistry.h"
#include "interchange/ImportacaoXml.h"
#include "interchangeui/DlgProgressoImportacao.h"
#include "interchangeui/ImportDigitalisWizard.h"
#include "interchangeui/ImportNonioWizard.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <memory>

namespace MainFrameImportaPlataformas {

namespace {

bool CorreModal(CImportWizard* wizard) {
    return wizard->exec() == QDialog::Accepted;
}

// Returns a reference to the single stored function, so SetCorreAssistente replaces it by plain
// assignment.
CorreAssistente& Corre() {
    static CorreAssistente corre = CorreModal;
    return corre;
}

void Importa(CMainFrame* frame, CImportacaoXml::EPlataforma plataforma) {
    TabHora* tab = frame->GetTabHora();
    if (!tab || !tab->GetEpoca())
        return;
    std::unique_ptr<CImportWizard> wizard;
    if (plataforma == CImportacaoXml::Digitalis)
        wizard = std::make_unique<CImportDigitalisWizard>(
            tab, QStringLiteral("Assistente de importação de dados da plataforma SiGES-DIGITALIS"), frame);
    else
        wizard = std::make_unique<CImportNonioWizard>(
            tab, QStringLiteral("Assistente de importação de dados da plataforma NONIO"), frame);
    if (!Corre()(wizard.get()))
        return;
    // The target is the term picked in the wizard, which need not be the open one.
    TEpoca* epoca = tab->GetEpoca(wizard->GetNumEpoca());
    if (!epoca)
        return;
    CImportacaoXml importacao(tab, plataforma);
    if (!importacao.Confirma(epoca))
        return;
    // A NONIO import into the open term replaces its timetables: no window may keep showing
    // them (each asks before it closes; Cancel ends the command with nothing changed).
    const bool corrente =
        plataforma == CImportacaoXml::Nonio && tab->GetEpoca()->GetNumEpoca() == epoca->GetNumEpoca();
    // With term 2 open, a NONIO import into term 2 closes the windows first; one into term 3, or
    // any DIGITALIS import, leaves them open.
    if (corrente && !frame->FechaJanelas())
        return;
    std::vector<BugData> erros;
    bool importado = false;
    {
        // The window of the import: its steps, its records and "Cancelar".
        CDlgProgressoImportacao progresso(
            QStringLiteral("Importação de %1").arg(importacao.GetNomePlataforma()), frame);
        // The progress window belongs to the inner block, so it is gone before the frame is
        // updated and an error list can open.
        importacao.SetProgresso(&progresso);
        importado = importacao.Importa(epoca, wizard->GetFileNames(), erros);
    }
    if (corrente)
        frame->ClearCmdHorario();
    // A term that could not be built again after the import is left closed.
    if (!tab->GetEpoca())
        frame->SetOperationMode(CMainFrame::ModoNenhum);
    frame->OnUpdateFrameTitle();
    frame->updateActions();
    if (importado && !erros.empty())
        MainFrameExportaPlataformas::AbreListaErros(frame, erros, importacao.GetTituloLongo(),
                                                    importacao.GetTituloCurto());
}

} // namespace

void LigaComandos(CMainFrame* frame) {
    CCommandRegistry* r = frame->GetRegistry();
    r->SetHandler(ID_IMPORTAR_DIGITALIS, [frame] { Importa(frame, CImportacaoXml::Digitalis); });
    r->SetHandler(ID_IMPORTAR_NONIO, [frame] { Importa(frame, CImportacaoXml::Nonio); });
}

void SetCorreAssistente(CorreAssistente corre) {
    Corre() = corre ? std::move(corre) : CorreAssistente(CorreModal);
}

} // namespace MainFrameImportaPlataformas
