#pragma once

#include "framework/OrvoDoc.h"
#include "meetings/ReuniaoPlano.h"

// The document of the meetings window ("Reuniões"): a meeting plan. A new plan starts changed
// (three hypotheses); a saved plan opened again starts unchanged (one). Closing a changed plan
// asks whether to save the hypothesis of the selected tab, which then replaces the
// configuration's saved plan.
class CReuniaoDoc : public COrvoDoc {
    Q_OBJECT
public:
    explicit CReuniaoDoc(CDocTemplate* tmpl = nullptr);

    void NovaReuniao(TabHora* tabHora, const std::vector<TurmaHorario*>& turmas,
                     const std::vector<ProfessorHorario*>& volantes, const CReuniaoDiaData& configuracao,
                     const CReuniaoGrupos::Sorteio& sorteio = CReuniaoGrupos::SorteioSistema());
    void AbreReuniao(TabHora* tabHora, const CReuniaoDiaData& configuracao);

    CReuniaoPlano& GetPlano() { return m_Plano; }
    const CReuniaoPlano& GetPlano() const { return m_Plano; }

    // A room chosen for a class of a group of the current hypothesis; the plan is then changed.
    void SetSala(int grupo, int posicao, const QString& sala);

    // Closing a changed plan asks "Deseja guardar a Hipotese ...": Yes saves the current
    // hypothesis (a failed save keeps the window open), No closes without saving, Cancel keeps
    // the window open.
    QString PerguntaGravar() const override;
    bool OnSaveDocument() override;

private:
    CReuniaoPlano m_Plano;
};
