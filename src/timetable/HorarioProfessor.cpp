/*
 * Opens a teacher's window by reloading the teacher's lessons, then registering the teacher as
 * open and locking the classes that teacher has. Closing gives back the registration and, when
 * none is left, releases the locks that no other open window needs. If the reload fails, InitDoc
 * leaves the document bound but registers and locks nothing.
 */
#include "timetable/HorarioProfessor.h"

#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "session/Link.h"

CHorarioProfessor::CHorarioProfessor(CDocTemplate* tmpl) : CHorarioDoc(tmpl) {}

CHorarioProfessor::~CHorarioProfessor() {
    FechaDocumento();
}

ProfessorHorario* CHorarioProfessor::GetProfessorHorario() const {
    return static_cast<ProfessorHorario*>(m_pHorario);
}

void CHorarioProfessor::InitDoc(TabHora* tab, TemHorario* horario, int dias, int horas, const QString& titulo,
                                CLink* link) {
    Init(tab, horario, dias, horas, titulo, link);
    CSolucaoHorario* solucao = GetSolucao();
    ProfessorHorario* professor = GetProfessorHorario();
    if (!PodeMarcar() || !solucao || !solucao->LoadAulasProfessor(professor, GetNumEpoca()))
        return;
    solucao->AddProfessorAberto(professor);
    // The change and save flags are cleared after the reload, here and for the classes below, so
    // that what was just read does not count as an unsaved edit.
    professor->GetGrelha()->ClearAlterado();
    professor->ClearGravar();
    QList<TurmaHorario*> turmas;
    professor->GetTurmas(turmas);
    QStringList bloqueadas;
    for (TurmaHorario* turma : turmas) {
        turma->GetGrelha()->ClearAlterado();
        turma->ClearGravar();
        bloqueadas << turma->GetNome();
    }
    m_pLink->SetLockedClasses(&bloqueadas, GetNumEpoca());
}

void CHorarioProfessor::OnCloseDocument() {
    CSolucaoHorario* solucao = GetSolucao();
    if (!PodeLibertar() || !solucao)
        return;
    if (solucao->ReleaseProfessorAberto(GetProfessorHorario()) <= 0)
        LibertaTurmas();
}
