/*
 * Offers the names of the solution's teacher timetables that have a teacher behind them, and turns
 * a chosen name back into its timetable when the base dialog asks.
 */
#include "assignui/DlgCopiarPrefDocente.h"

#include "framework/WaitCursor.h"
#include "model/ProfessorHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CDlgCopiarPrefDocente::CDlgCopiarPrefDocente(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                                             Aberto aberto)
    : CDlgCopiarPrefs(parent, tab, saida, QStringLiteral("D&ocentes"), {QString()}, true, std::move(aberto)) {
    CWaitCursor espera;
    for (const ProfessorHorario* p : tab->GetSolucao()->GetProfessores())
        if (p->GetProfessor())
            AdicionaLinha({p->GetNome()});
}

// A row has one column, so the name is the whole key.
TemHorario* CDlgCopiarPrefDocente::Procura(const QStringList& textos) const {
    return m_pTabHora->GetProfessorHorarioPorNome(textos.value(0));
}
