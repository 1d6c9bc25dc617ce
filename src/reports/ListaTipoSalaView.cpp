/*
 * Lists the room types within the requested range that pass the sigla filter, one numbered row
 * each with sigla and description, in the order in which the array holds them.
 */
#include "reports/ListaTipoSalaView.h"

#include "model/TSala.h"
#include "store/TabHora.h"

ReportTable ListaTipoSalaView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t =
        ListaTabela::Nova(tab, QStringLiteral("Lista - Tipos Sala"), QStringLiteral("Tipos de Sala"),
                          QStringLiteral("Tipos Salas"), {"Registo", "Sigla", "Descrição"}, {1, 0, 0});
    ListaTabela::Percorre(tab->GetTiposSala(), f, [&](const TSala& s) {
        if (ListaTabela::Passa(f.sigla, s.GetSigla()))
            ListaTabela::Linha(t, {s.GetSigla(), s.GetDescricao()});
    });
    return t;
}
