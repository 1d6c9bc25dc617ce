/*
 * Lists the teacher groups within the requested range that pass the sigla filter, which is
 * compared here with the group's code; each numbered row holds the code and the description under
 * the heading "Nome".
 */
#include "reports/ListaGrupoDocView.h"

#include "model/GrupoDoc.h"
#include "store/TabHora.h"

ReportTable ListaGrupoDocView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t = ListaTabela::Nova(tab, QStringLiteral("Lista - Grupos de Docentes"),
                                      QStringLiteral("Grupos de Docentes"), QStringLiteral("Grupos Docentes"),
                                      {"Registo", "Código", "Nome"}, {1, 0, 0});
    ListaTabela::Percorre(tab->GetGruposDocentes(), f, [&](const CGrupoDoc& g) {
        if (ListaTabela::Passa(f.sigla, g.GetCodigo()))
            ListaTabela::Linha(t, {g.GetCodigo(), g.GetDescricao()});
    });
    return t;
}
