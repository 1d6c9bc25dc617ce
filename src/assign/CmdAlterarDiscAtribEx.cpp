#include "assign/CmdAlterarDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "assign/AtribRegras.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/GrupoDisc.h"
#include "store/TabHora.h"

CCmdAlterarDiscAtribEx::CCmdAlterarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma,
                                               double horas, int numAulas, int alunos, bool opcao,
                                               const QString& sala, const QString& nomeTurno)
    : COrvoCommandEx(doc), m_sDescricao(descricao), m_sTurma(turma), m_dHoras(horas), m_nNumAulas(numAulas),
      m_nAlunos(alunos), m_bOpcao(opcao), m_sSala(sala), m_sNomeTurno(nomeTurno) {
    const DiscAtrib* disc = doc->FindDiscAtrib(descricao, turma);
    if (!disc)
        return;
    m_pAntigos = std::make_unique<SValores>(
        SValores{disc->GetHorasMax(), disc->GetNumAulas(), disc->GetAlunos(), disc->IsOpcao(),
                 disc->GetSalaPreferencial(), disc->GetNomeTurno(), disc->GetDuracoes()});
    m_pGrelha = std::make_unique<GrelhaSemanal>(*disc->GetGrelha());
    m_pGrupo = disc->GetGrupo();
}

CCmdAlterarDiscAtribEx::~CCmdAlterarDiscAtribEx() = default;

void CCmdAlterarDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pAntigos ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr;
    const TEpoca* epoca = m_pDoc->GetTabHora() ? m_pDoc->GetTabHora()->GetCurrentEpoca() : nullptr;
    if (!disc || !epoca)
        return;
    if (m_dHoras < disc->GetHorasMax() || m_nNumAulas < disc->GetNumAulas()) {
        m_pDoc->DeleteAulasDisc(disc);
        m_pDoc->ApagarAulasDisc(disc);
    }
    if (m_pGrupo && (m_nNumAulas != disc->GetNumAulas() || m_dHoras != disc->GetHorasMax())) {
        m_pGrupo->RemoveDiscAtrib(disc);
        m_pDoc->DeleteDiscGrupo(disc, m_pGrupo);
    }
    disc->SetNomeTurno(m_sNomeTurno);
    disc->SetHorasMax(m_dHoras);
    disc->SetAlunos(m_nAlunos);
    disc->SetSalaPreferencial(m_sSala.isEmpty() ? nullptr : m_pDoc->GetTabHora()->GetSalaHorario(m_sSala));
    disc->SetOpcao(m_bOpcao);
    disc->SetNumAulas(m_nNumAulas);
    disc->SetDuracoes(DuracoesAulas(epoca->GetTempos_Hora(), m_dHoras, m_nNumAulas));
    // A new division name gives a new label: Undo finds the assignment by it.
    m_sDescricao = disc->GetNome();
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_bDone = true;
    m_pDoc->SaveDiscAtrib(disc, false);
}

void CCmdAlterarDiscAtribEx::Undo() {
    COrvoCommandEx::Undo();
    DiscAtrib* disc = m_pAntigos && m_bDone ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr;
    if (!disc)
        return;
    const double novasHoras = disc->GetHorasMax();
    const int novasAulas = disc->GetNumAulas();
    disc->SetNomeTurno(m_pAntigos->nomeTurno);
    disc->SetHorasMax(m_pAntigos->horas);
    disc->SetAlunos(m_pAntigos->alunos);
    disc->SetSalaPreferencial(m_pAntigos->sala);
    disc->SetOpcao(m_pAntigos->opcao);
    disc->SetNumAulas(m_pAntigos->numAulas);
    disc->SetDuracoes(m_pAntigos->duracoes);
    m_pDoc->SaveDiscAtrib(disc, false);
    if (m_pGrupo && (m_pAntigos->numAulas != novasAulas || m_pAntigos->horas != novasHoras)) {
        m_pGrupo->AddDiscAtrib(disc);
        m_pDoc->InsertDiscGrupo(disc, m_pGrupo);
    }
    if (m_pAntigos->horas > novasHoras || novasAulas < m_pAntigos->numAulas) {
        disc->CopyHorario(*m_pGrelha);
        m_pDoc->SaveAulasDisc(disc);
    }
    m_sDescricao = disc->GetNome();
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_bUndone = true;
}
