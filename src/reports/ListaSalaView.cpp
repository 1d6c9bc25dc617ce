/*
 * Lists rooms with their type and capacity, filtered by range, sigla, room type and term; an
 * unknown term sigla gives a table with headings only.
 */
#include "reports/ListaSalaView.h"

#include "model/Sala.h"
#include "model/TSala.h"
#include "store/TabHora.h"

ReportTable ListaSalaView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t = ListaTabela::Nova(
        tab, QStringLiteral("Lista - Salas"), QStringLiteral("Salas"), QStringLiteral("Salas"),
        {"Registo", "Sigla", "Código", "Tipo Sala", "Capacidade"}, {0, 0, 0, 0, 1});
    const TEpoca* epoca = nullptr;
    if (!ListaTabela::EpocaFiltro(tab, f.epoca, epoca))
        return t;
    ListaTabela::Percorre(tab->GetSalas(), f, [&](const Sala& s) {
        // A room without a type has an empty type text, so it is dropped as soon as a room type
        // filter is set.
        const QString tipo = s.GetTipo() ? s.GetTipo()->GetSigla() : QString();
        if (!ListaTabela::Passa(f.sigla, s.GetSigla()) || !ListaTabela::Passa(f.tipoSala, tipo) ||
            (epoca && !s.IsActiveInEpoca(epoca)))
            return;
        ListaTabela::Linha(t, {s.GetSigla(), s.GetCodigo(), tipo, QString::number(s.GetCapacidade())});
    });
    return t;
}
