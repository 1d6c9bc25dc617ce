/*
 * Lists one row per subject assignment, class name first and assignment label second, and finds
 * the assignment again from these two texts.
 */
#include "assignui/DlgCopiarPrefsDisciplina.h"

#include "framework/WaitCursor.h"
#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CDlgCopiarPrefsDisciplina::CDlgCopiarPrefsDisciplina(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                                                     Aberto aberto)
    : CDlgCopiarPrefs(parent, tab, saida, QStringLiteral("D&isciplina"),
                      {QStringLiteral("Turma"), QStringLiteral("Disciplina")}, false, std::move(aberto)) {
    // With this set, pressing "De" with no row selected clears the source chosen before.
    m_bSemSelecaoEsvazia = true;
    CWaitCursor espera;
    for (const TurmaHorario* t : tab->GetSolucao()->GetTurmas())
        for (const DiscAtrib* d : t->GetDiscAtribs())
            AdicionaLinha({t->GetNome(), d->GetDescricao()});
}

// The label is looked up together with its class, so the order of the two texts must stay the one
// used in AdicionaLinha.
TemHorario* CDlgCopiarPrefsDisciplina::Procura(const QStringList& textos) const {
    return m_pTabHora->GetDiscAtrib(textos.value(0), textos.value(1));
}
