#include "app/MainFrameReunioes.h"

#include "app/MainFrame.h"
#include "framework/CommandRegistry.h"
#include "framework/OrvoListFrame.h"
#include "framework/WaitCursor.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoDoc.h"
#include "meetingsui/ReuniaoView.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <memory>

namespace MainFrameReunioes {

namespace {

void Reunioes(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    CDlgReunioesTurma dlg(frame, tab);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Siglas and names that no longer name a timetable (group codes among them) are left out. The
    // assignment editor, while it is open, holds the classes and teachers it edits.
    std::vector<TurmaHorario*> turmas;
    for (const QString& sigla : dlg.GetTurmas()) {
        if (TurmaHorario* t = tab->GetTurmaHorarioEmUso(sigla))
            turmas.push_back(t);
    }
    std::vector<ProfessorHorario*> volantes;
    for (const QString& nome : dlg.GetDocentes()) {
        if (ProfessorHorario* p = tab->GetProfessorHorarioPorNomeEmUso(nome))
            volantes.push_back(p);
    }
    auto doc = std::make_unique<CReuniaoDoc>();
    {
        CWaitCursor espera;
        if (dlg.IsNovaReuniao())
            doc->NovaReuniao(tab, turmas, volantes, dlg.GetConfiguracao());
        else
            doc->AbreReuniao(tab, dlg.GetConfiguracao());
    }
    // A plan with nothing to show is not shown: the user is told why.
    const QString aviso = doc->GetPlano().GetAviso();
    if (!aviso.isEmpty())
        ShowMessageBox(aviso, QString(), MB_ICONWARNING);
    if (doc->GetPlano().IsVazio())
        return;
    frame->OpenChildWindow(new COrvoListFrame(frame), new CReuniaoView(doc.release()),
                           CMainFrame::ModoHorario, QStringLiteral("Reuniões"));
}

} // namespace

void LigaComandos(CMainFrame* frame) {
    frame->GetRegistry()->SetHandler(ID_REUNIOES, [frame] { Reunioes(frame); });
}

} // namespace MainFrameReunioes
