/*
 * Offers the names of the solution's room timetables that have a room behind them, and finds the
 * timetable of a chosen name for the base dialog.
 */
#include "assignui/DlgCopiarPrefsSala.h"

#include "framework/WaitCursor.h"
#include "model/SalaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CDlgCopiarPrefsSala::CDlgCopiarPrefsSala(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                                         Aberto aberto)
    : CDlgCopiarPrefs(parent, tab, saida, QStringLiteral("&Salas"), {QString()}, true, std::move(aberto)) {
    CWaitCursor espera;
    for (const SalaHorario* s : tab->GetSolucao()->GetSalas())
        if (s->GetSala())
            AdicionaLinha({s->GetNome()});
}

// The text must be the one GetNome gave when the row was added.
TemHorario* CDlgCopiarPrefsSala::Procura(const QStringList& textos) const {
    return m_pTabHora->GetSalaHorario(textos.value(0));
}
