/*
 * Fills a choice list with the siglas of the store's subjects that are active in its term, and
 * leaves it empty without a store.
 */
#include "pickers/DlgDisciplina.h"

#include "model/Disciplina.h"
#include "store/TabHora.h"

TDlgDisciplina::TDlgDisciplina(QWidget* parent, TabHora* tabHora, QStringList* resultado, bool single)
    : CDlgEscolhaLista(parent, tabHora, resultado, single, QStringLiteral("Disciplinas"), 215) {
    if (!tabHora)
        return;
    for (const auto& d : tabHora->GetDisciplinas())
        if (d && d->IsActiveInEpoca(tabHora->GetEpoca()))
            AdicionaLinha(d->GetSigla());
}
