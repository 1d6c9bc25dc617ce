#include "app/MainFrameReunioes.h"

#include "framework/CommandRegistry.h"
#include "app/MainFrame.h"
#include "framework/OrvoListFrame.h"
#include "framework/WaitCursor.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoDoc.h"
#include "meetingsui/ReuniaoView.h"
#include "store/TabHora.h"

namespace MainFrameReunioes {

namespace {

void Reunioes(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    CDlgReunioesTurma dlg(frame, tab);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Siglas and names that no longer name a timetable (group codes among them) are left out.
    std::vector<TurmaHorario*> turmas;
    for (const QString& sigla : dlg.GetTurmas()) {
        if (TurmaHorario* t = tab->GetTurmaHorario(sigla))
            turmas.push_back(t);
    }
    std::vector<ProfessorHorario*> volantes;
    for (const QString& nome : dlg.GetDocentes()) {
        if (ProfessorHorario* p = tab->GetProfessorHorarioPorNome(nome))
            volantes.push_back(p);
    }
    auto* doc = new CReuniaoDoc;
    {
        CWaitCursor espera;
        if (dlg.IsNovaReuniao())
            doc->NovaReuniao(tab, turmas, volantes, dlg.GetConfiguracao());
        else
            doc->AbreReuniao(tab, dlg.GetConfiguracao());
    }
    frame->OpenChildWindow(new COrvoListFrame(frame), new CReuniaoView(doc), CMainFrame::ModoHorario,
                           QStringLiteral("Reuniões"));
}

} // namespace

void LigaComandos(CMainFrame* frame) {
    frame->GetRegistry()->SetHandler(ID_REUNIOES, [frame] { Reunioes(frame); });
}

} // namespace MainFrameReunioes
