/*
 * Overwrites an assignment's values in place and can put the former ones back. The constructor
 * records the old values, grid and group, so the command must be built while the assignment is
 * still in the state Undo should return to. Do compares old and new values to decide whether
 * lessons, group and durations are touched, and Undo repeats those comparisons the other way round
 * to restore just what Do dropped.
 */
#include "assign/CmdAlterarDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "assign/AtribRegras.h"
#include "assign/AulasDisc.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "store/TabHora.h"

CCmdAlterarDiscAtribEx::CCmdAlterarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma,
                                               const CAtribDoc::SValores& valores)
    : COrvoCommandEx(doc), m_sDescricao(descricao), m_sTurma(turma), m_Novos(valores) {
    const DiscAtrib* disc = doc->FindDiscAtrib(descricao, turma);
    if (!disc)
        return;
    // Stays null when the assignment is not found, which makes Do and Undo return early.
    m_pAntigos = std::make_unique<SAntigos>();
    m_pAntigos->valores.horas = disc->GetHorasMax();
    m_pAntigos->valores.numAulas = disc->GetNumAulas();
    m_pAntigos->valores.alunos = disc->GetAlunos();
    m_pAntigos->valores.opcao = disc->IsOpcao();
    m_pAntigos->valores.nomeTurno = disc->GetNomeTurno();
    // The room is kept as a pointer, apart from valores, whose room is a name that Do looks up.
    m_pAntigos->sala = disc->GetSalaPreferencial();
    m_pAntigos->duracoes = disc->GetDuracoes();
    m_pAntigos->alterado = disc->IsAlterado();
    m_pAulas = std::make_unique<CAulasDisc>(*disc);
    m_pGrupo = disc->GetGrupo();
}

CCmdAlterarDiscAtribEx::~CCmdAlterarDiscAtribEx() = default;

void CCmdAlterarDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pAntigos ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr;
    const TEpoca* epoca = m_pDoc->GetTabHora() ? m_pDoc->GetTabHora()->GetCurrentEpoca() : nullptr;
    if (!disc || !epoca)
        return;
    // These tests read the current values, so they must come before the setters. Going from 4
    // hours in 2 lessons to 4 hours in 3 keeps the placed lessons, since neither figure falls, but
    // still counts as a redistribution.
    if (m_Novos.horas < disc->GetHorasMax() || m_Novos.numAulas < disc->GetNumAulas()) {
        m_pDoc->DeleteAulasDisc(disc);
        m_pDoc->ApagarAulasDisc(disc);
    }
    // The durations are the user's own (typed in the detail pane, or as the timetable has them)
    // until the hours or the number of lessons change: only then are they recomputed.
    const bool redistribui = m_Novos.numAulas != disc->GetNumAulas() || m_Novos.horas != disc->GetHorasMax();
    if (m_pGrupo && redistribui) {
        m_pGrupo->RemoveDiscAtrib(disc);
        m_pDoc->DeleteDiscGrupo(disc, m_pGrupo);
    }
    disc->SetNomeTurno(m_Novos.nomeTurno);
    disc->SetHorasMax(m_Novos.horas);
    disc->SetAlunos(m_Novos.alunos);
    disc->SetSalaPreferencial(m_Novos.sala.isEmpty() ? nullptr
                                                     : m_pDoc->GetTabHora()->GetSalaHorario(m_Novos.sala));
    disc->SetOpcao(m_Novos.opcao);
    disc->SetNumAulas(m_Novos.numAulas);
    if (redistribui)
        disc->SetDuracoes(DuracoesAulas(epoca->GetTempos_Hora(), m_Novos.horas, m_Novos.numAulas));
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
    // Read before the setters below overwrite them: they tell what Do changed.
    const double novasHoras = disc->GetHorasMax();
    const int novasAulas = disc->GetNumAulas();
    disc->SetNomeTurno(m_pAntigos->valores.nomeTurno);
    disc->SetHorasMax(m_pAntigos->valores.horas);
    disc->SetAlunos(m_pAntigos->valores.alunos);
    disc->SetSalaPreferencial(m_pAntigos->sala);
    disc->SetOpcao(m_pAntigos->valores.opcao);
    disc->SetNumAulas(m_pAntigos->valores.numAulas);
    // The recorded durations are put back as they were, not recomputed, since the user may have
    // typed them.
    disc->SetDuracoes(m_pAntigos->duracoes);
    m_pDoc->SaveDiscAtrib(disc, false);
    // The same condition under which Do took the assignment out of its group.
    if (m_pGrupo && (m_pAntigos->valores.numAulas != novasAulas || m_pAntigos->valores.horas != novasHoras)) {
        m_pGrupo->AddDiscAtrib(disc);
        m_pDoc->InsertDiscGrupo(disc, m_pGrupo);
    }
    // Only a drop in hours or lessons made Do remove the placed lessons. In the other cases they
    // are still in place, and Repoe must not run on an assignment that holds lessons.
    if (m_pAntigos->valores.horas > novasHoras || novasAulas < m_pAntigos->valores.numAulas) {
        m_pAulas->Repoe(disc);
        m_pDoc->SaveAulasDisc(disc);
    }
    // Comes after Repoe, because placing lessons sets this flag.
    disc->SetAlterado(m_pAntigos->alterado);
    m_sDescricao = disc->GetNome();
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_bUndone = true;
}
