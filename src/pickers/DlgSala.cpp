/*
 * Fills the list with the rooms active in the store's term, and leaves it empty without a store.
 */
#include "pickers/DlgSala.h"

#include "model/Epoca.h"
#include "model/Sala.h"
#include "store/TabHora.h"

TDlgSala::TDlgSala(QWidget* parent, TabHora* tabHora, QStringList* resultado, UtilizadoresSessao utilizadores,
                   bool single)
    : CDlgEscolhaLista(parent, tabHora, resultado, single, QStringLiteral("Salas"), 434) {
    if (!tabHora)
        return;
    const TEpoca* epoca = tabHora->GetEpoca();
    for (const auto& s : tabHora->GetSalas()) {
        if (!s || !s->IsActiveInEpoca(epoca))
            continue;
        QList<unsigned> ids;
        // A room is skipped when the callback succeeds and reports at least one id; without a
        // callback none is.
        if (utilizadores && utilizadores(&ids, s->GetSigla(), epoca ? epoca->GetNumEpoca() : 0) &&
            !ids.isEmpty())
            continue;
        AdicionaLinha(s->GetSigla());
    }
}
