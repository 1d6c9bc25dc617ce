/*
 * Lists teachers with category, group, degree and credits. A teacher must pass every filter given,
 * and the term filter is resolved once before the walk, so an unknown term sigla ends the list
 * before any teacher is looked at.
 */
#include "reports/ListaDocView.h"

#include "model/Categ.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "store/TabHora.h"

ReportTable ListaDocView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t = ListaTabela::Nova(
        tab, QStringLiteral("Lista - Docentes"), QStringLiteral("Docentes"), QStringLiteral("Docentes"),
        {"Registo", "Código", "Nome", "Categoria", "Grupo", "Grau Académico", "Créditos"},
        {0, 0, 0, 0, 0, 0, 1});
    const TEpoca* epoca = nullptr;
    if (!ListaTabela::EpocaFiltro(tab, f.epoca, epoca))
        return t;
    ListaTabela::Percorre(tab->GetProfessores(), f, [&](const Professor& p) {
        // A teacher without a category counts as having an empty sigla, so any category filter
        // leaves that teacher out, while without the filter the cell is just blank.
        const QString categoria = p.GetCategoria() ? p.GetCategoria()->GetSigla() : QString();
        const QString grupo = p.GetGrupo() ? p.GetGrupo()->GetCodigo() : QString();
        // A group filter leaves out the teachers without a group.
        if (!ListaTabela::Passa(f.sigla, p.GetCodigo()) || !ListaTabela::Passa(f.categoria, categoria) ||
            (!f.grupo.isEmpty() && (!p.GetGrupo() || grupo != f.grupo)) ||
            !ListaTabela::Passa(f.nome, p.GetNome()) || (epoca && !p.IsActiveInEpoca(epoca)))
            return;
        ListaTabela::Linha(t, {p.GetCodigo(), p.GetNome(), categoria, grupo, p.GetGrauAcademico(),
                               ReportTable::Decimal(p.GetCreditos(), 1)});
    });
    return t;
}
