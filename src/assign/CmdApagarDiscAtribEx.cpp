/*
 * Removes an assignment from its class and can later put a substitute in its place. The
 * constructor builds a detached copy of the values, records the lessons, group and spacing rules,
 * and prepares one part per teacher. Do unlinks and discards the original, so Undo inserts the
 * copy, which is a different object: commands that refer to the assignment must find it by label
 * and class, not by pointer. The copy belongs to this command until Undo hands it over.
 */
#include "assign/CmdApagarDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "assign/AulasDisc.h"
#include "assign/CmdApagarDocenteEx.h"
#include "assign/CmdRetirarDocenteDiscAtribEx.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/EspacoDiscEx.h"
#include "model/GrelhaSemanal.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

namespace {

const QString ProibicaoDisciplinas = QStringLiteral("ProibicaoDisciplinas");

} // namespace

CCmdApagarDiscAtribEx::CCmdApagarDiscAtribEx(CAtribDoc* doc, const QString& descricao, const QString& turma)
    : COrvoCommandEx(doc), m_sDescricao(descricao), m_sTurma(turma) {
    const TurmaHorario* classe = doc->FindTurmaHorario(turma);
    const DiscAtrib* disc = classe ? classe->FindDiscDescricao(descricao) : nullptr;
    // Without a shared subject under this label no copy is made, and Do and Undo stop at their
    // checks.
    m_pDiscTurmas = disc ? doc->FindDiscTurmas(disc->GetNome()) : nullptr;
    if (!m_pDiscTurmas)
        return;
    m_pCopia =
        new DiscAtrib(disc->GetOwner(), disc->GetDisciplina(), disc->GetSalaPreferencial(),
                      disc->GetTipoAula(), disc->GetNumDivisao(), disc->GetNumAulas(), disc->GetHorasMax(),
                      disc->GetAlunos(), disc->GetCor(), disc->GetNumDias(), disc->GetNumHoras(), nullptr,
                      disc->IsOpcao(), disc->GetNomeTurno(), disc->GetColocadas());
    // The durations are not among the constructor's arguments, so they are copied separately.
    m_pCopia->SetDuracoes(disc->GetDuracoes());
    // Its legend comes back with it.
    int px = 0;
    int py = 0;
    disc->GetPosicaoLegenda(px, py);
    m_pCopia->SetPosicaoLegenda(px, py);
    m_bAlterado = disc->IsAlterado();
    m_pAulas = std::make_unique<CAulasDisc>(*disc);
    m_pGrupo = disc->GetGrupo();
    m_Espacos = disc->GetEspacosDiscEx();
    for (const ProfessorHorario* professor : disc->GetProfessores()) {
        // A teacher with two assignments merely leaves this one; a teacher with one goes through
        // the command that removes the teacher. The count is the one at construction time.
        if (professor->GetNumDiscs() > 1)
            AddParte(std::make_unique<CCmdRetirarDocenteDiscAtribEx>(doc, professor->GetNumero(), descricao,
                                                                     turma));
        else
            AddParte(std::make_unique<CCmdApagarDocenteEx>(doc, professor->GetNumero()));
    }
}

CCmdApagarDiscAtribEx::~CCmdApagarDiscAtribEx() {
    ApagaPartes();
    // Once handed over, the copy is no longer this command's to delete.
    if (!m_bCopiaEntregue)
        delete m_pCopia;
}

void CCmdApagarDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_sTurma);
    if (!disc || !m_pCopia || !turma || disc->GetTurma() != turma)
        return;
    // The copy must hold no lessons when Undo starts, since Repoe places them again from m_pAulas.
    m_pCopia->GetGrelha()->RemoveAllAulas();
    m_pCopia->SetColocadas(0);
    // The teacher parts are given a label and class, not a pointer, so they run while the
    // assignment is still in its class.
    DoPartes();
    if (m_pGrupo)
        m_pGrupo->RemoveDiscAtrib(disc);
    for (EspacoDiscEx* espaco : m_Espacos)
        espaco->RemoveDiscAtrib(disc);
    if (DiscTurmas* discTurmas = m_pDoc->FindDiscTurmas(m_sDescricao))
        discTurmas->RemoveTurma(m_sTurma);
    m_pDoc->DeleteAulasDisc(disc);
    m_pDoc->DeleteDiscAtrib(disc);
    m_pDoc->DeletePreferencias(disc, ProibicaoDisciplinas);
    if (m_pGrupo)
        m_pDoc->DeleteDiscGrupo(disc, m_pGrupo);
    for (const EspacoDiscEx* espaco : m_Espacos)
        m_pDoc->DeleteDiscEspacamento(disc, espaco->GetNumero());
    // Comes last because the calls above still use disc; it is not touched afterwards.
    turma->RemoveDiscAtrib(disc, true);
    m_pDoc->SetTurmaActual(turma);
    m_bDone = true;
}

void CCmdApagarDiscAtribEx::Libertados(std::vector<const TemHorario*>& horarios) const {
    // The lookup succeeds only while the assignment is in the document, so the answer has to be
    // collected before Do removes it.
    if (const DiscAtrib* disc = m_pCopia ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr)
        horarios.push_back(disc);
    COrvoCommandEx::Libertados(horarios);
}

void CCmdApagarDiscAtribEx::Undo() {
    COrvoCommandEx::Undo();
    TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_sTurma);
    // The insertion is the last test, tried only when the others pass. If it is refused, the copy
    // stays with the command; if it succeeds, m_bCopiaEntregue keeps a second Undo from inserting
    // it again.
    if (!turma || !m_bDone || !m_pCopia || m_bCopiaEntregue || !m_pDoc->InsertDiscAtrib(turma, m_pCopia))
        return;
    m_bCopiaEntregue = true;
    m_pAulas->Repoe(m_pCopia);
    // The copy is already in the class, so the parts can find it under the old label.
    UndoPartes();
    if (m_pGrupo) {
        // The group may have left the document in the meantime; it is registered again before it
        // takes its member.
        if (!m_pDoc->FindGrupoDiscNome(m_pGrupo->GetNome()))
            m_pDoc->AddGrupoDisc(m_pGrupo);
        m_pGrupo->AddDiscAtrib(m_pCopia);
    }
    for (EspacoDiscEx* espaco : m_Espacos)
        espaco->AddDiscAtrib(m_pCopia);
    // If a shared subject with this label exists, the class joins it; otherwise one is made from
    // the copy. CCmdApagarDiscTurmasEx puts its own back before undoing its parts, so that they
    // take the first branch.
    if (DiscTurmas* discTurmas = m_pDoc->FindDiscTurmas(m_pCopia->GetNome()))
        discTurmas->AddTurma(turma);
    else
        m_pDoc->AddDiscTurmas(DiscTurmas::DiscTurmasDeDisc(m_pCopia));
    // Set after Repoe, which alters the flag, and before the save, so that the row gets the old
    // value.
    m_pCopia->SetAlterado(m_bAlterado);
    m_pDoc->SaveDiscAtrib(m_pCopia, true);
    m_pDoc->SavePreferencias(m_pCopia, ProibicaoDisciplinas);
    m_pDoc->SaveAulasDisc(m_pCopia);
    if (m_pGrupo)
        m_pDoc->InsertDiscGrupo(m_pCopia, m_pGrupo);
    for (const EspacoDiscEx* espaco : m_Espacos)
        m_pDoc->InsertDiscEspacamento(m_pCopia, espaco);
    m_pDoc->SetDiscAtribActual(m_pCopia);
    m_pDoc->SetTurmaActual(turma);
    m_pDoc->SetDiscTurmasActual(m_pCopia->GetNome());
    m_bUndone = true;
}
