/*
 * Lists the courses within the requested range that pass the sigla filter, one numbered row each,
 * in array order; the last column takes the course's XML code, not its numeric one.
 */
#include "reports/ListaCursosView.h"

#include "model/Curso.h"
#include "store/TabHora.h"

ReportTable ListaCursosView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t = ListaTabela::Nova(tab, QStringLiteral("Lista - Cursos"), QStringLiteral("Cursos"),
                                      QStringLiteral("Cursos"), {"Registo", "Sigla", "Designação", "Código"},
                                      {1, 0, 0, 0});
    ListaTabela::Percorre(tab->GetCursos(), f, [&](const CCurso& c) {
        if (ListaTabela::Passa(f.sigla, c.GetSigla()))
            ListaTabela::Linha(t, {c.GetSigla(), c.GetDesignacao(), c.GetCodigoXml()});
    });
    return t;
}
