/*
 * Lists the teacher categories within the requested range that pass the sigla filter, one numbered
 * row each with sigla and description, in the order of the term data's own array.
 */
#include "reports/ListaCategView.h"

#include "model/Categ.h"
#include "store/TabHora.h"

ReportTable ListaCategView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t =
        ListaTabela::Nova(tab, QStringLiteral("Lista - Categorias"), QStringLiteral("Categorias"),
                          QStringLiteral("Categorias"), {"Registo", "Sigla", "Descrição"}, {1, 0, 0});
    ListaTabela::Percorre(tab->GetCategorias(), f, [&](const Categ& c) {
        if (ListaTabela::Passa(f.sigla, c.GetSigla()))
            ListaTabela::Linha(t, {c.GetSigla(), c.GetDescricao()});
    });
    return t;
}
