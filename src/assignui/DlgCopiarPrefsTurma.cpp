/*
 * Offers the names of the solution's class timetables, leaving out those with no class behind
 * them, and finds the timetable again from the name of a chosen row.
 */
#include "assignui/DlgCopiarPrefsTurma.h"

#include "framework/WaitCursor.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CDlgCopiarPrefsTurma::CDlgCopiarPrefsTurma(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                                           Aberto aberto)
    : CDlgCopiarPrefs(parent, tab, saida, QStringLiteral("&Turmas"), {QString()}, true, std::move(aberto)) {
    CWaitCursor espera;
    for (const TurmaHorario* t : tab->GetSolucao()->GetTurmas())
        if (t->GetTurma())
            AdicionaLinha({t->GetNome()});
}

// The name is the only text in a row and serves as the key.
TemHorario* CDlgCopiarPrefsTurma::Procura(const QStringList& textos) const {
    return m_pTabHora->GetTurmaHorario(textos.value(0));
}
