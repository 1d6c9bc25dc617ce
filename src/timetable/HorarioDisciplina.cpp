/*
 * Opens one subject's window against the session and undoes that work on closing. InitDoc binds
 * the document and reloads the subject's class; when no window had that class open, it registers
 * it as open, marks it as being edited and locks the other classes that share a teacher with it.
 * The stored marking link carries that outcome to OnCloseDocument, which does nothing without it.
 */
#include "timetable/HorarioDisciplina.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "session/Link.h"

CHorarioDisciplina::CHorarioDisciplina(CDocTemplate* tmpl) : CHorarioDoc(tmpl) {}

// The call belongs here and not in the base destructor, where the virtual OnCloseDocument would
// resolve to the base's empty one.
CHorarioDisciplina::~CHorarioDisciplina() {
    FechaDocumento();
}

DiscAtrib* CHorarioDisciplina::GetDiscAtrib() const {
    return static_cast<DiscAtrib*>(m_pHorario);
}

void CHorarioDisciplina::InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas,
                                 const QString& titulo, CLink* link) {
    Init(tab, horario, dias, horas, titulo, link);
    CSolucaoHorario* solucao = GetSolucao();
    TurmaHorario* turma = GetDiscAtrib() ? GetDiscAtrib()->GetTurma() : nullptr;
    if (!PodeMarcar() || !solucao || !turma)
        return;
    const int epoca = GetNumEpoca();
    if (!solucao->LoadAulasTurma(turma, epoca) || solucao->IsTurmaAberta(turma))
        return;
    solucao->AddTurmaAberta(turma);
    // Set once the class is registered, so a window that marked nothing clears nothing when it
    // closes.
    m_pLinkMarcacao = link;
    const QStringList editada{turma->GetNome()};
    m_pLink->SetClassEdit(&editada, epoca);
    QStringList bloqueadas;
    for (TurmaHorario* outra : solucao->GetTurmas()) {
        if (outra == turma || solucao->IsTurmaAberta(outra) || !turma->HasProfessorComum(outra))
            continue;
        bloqueadas << outra->GetNome();
        solucao->LoadAulasTurma(outra, epoca);
    }
    m_pLink->SetLockedClasses(&bloqueadas, epoca);
}

void CHorarioDisciplina::OnCloseDocument() {
    CSolucaoHorario* solucao = GetSolucao();
    TurmaHorario* turma = GetDiscAtrib() ? GetDiscAtrib()->GetTurma() : nullptr;
    if (!m_pLinkMarcacao || m_pLinkMarcacao->GetId() <= 0 || !solucao || !turma)
        return;
    const QStringList editada{turma->GetNome()};
    m_pLinkMarcacao->ResetClassEdit(&editada, GetNumEpoca());
    if (solucao->ReleaseTurmaAberta(turma) <= 0 && !solucao->IsTurmaAberta(turma))
        LibertaTurmas();
}
