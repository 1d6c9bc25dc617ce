/*
 * Passes the window's requests to the plan it holds and keeps the modified flag in step with them:
 * a new plan or a chosen room sets it, an opened or saved plan clears it.
 */
#include "meetingsui/ReuniaoDoc.h"

CReuniaoDoc::CReuniaoDoc(CDocTemplate* tmpl) : COrvoDoc(tmpl) {
    SetTitle(QStringLiteral("Reuniões"));
}

void CReuniaoDoc::NovaReuniao(TabHora* tabHora, const std::vector<TurmaHorario*>& turmas,
                              const std::vector<ProfessorHorario*>& volantes,
                              const CReuniaoDiaData& configuracao, const CReuniaoGrupos::Sorteio& sorteio) {
    m_Plano.NovaReuniao(tabHora, turmas, volantes, configuracao, sorteio);
    SetModifiedFlag(true);
}

void CReuniaoDoc::AbreReuniao(TabHora* tabHora, const CReuniaoDiaData& configuracao) {
    SetModifiedFlag(false);
    m_Plano.AbreReuniao(tabHora, configuracao);
}

void CReuniaoDoc::SetSala(int grupo, int posicao, const QString& sala) {
    m_Plano.SetSala(m_Plano.GetHipoteseActual(), grupo, posicao, sala);
    SetModifiedFlag(true);
}

QString CReuniaoDoc::PerguntaGravar() const {
    // The plan counts hypotheses from 0 and the tabs from 1, so index 0 is asked about as '1'.
    return QStringLiteral("Deseja guardar a Hipotese '%1' para as reuniões de '%2'?")
        .arg(m_Plano.GetHipoteseActual() + 1)
        .arg(m_Plano.GetConfiguracao().m_Nome);
}

bool CReuniaoDoc::OnSaveDocument() {
    // A failed save returns before the flag is cleared, so the plan still counts as changed.
    if (!m_Plano.GuardaHipotese(m_Plano.GetHipoteseActual()))
        return false;
    SetModifiedFlag(false);
    return true;
}
