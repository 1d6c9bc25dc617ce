/*
 * Lists the terms with their start dates, filtered by range, sigla and, if given, start date.
 */
#include "reports/ListaEpocaView.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <cmath>

ReportTable ListaEpocaView::Constroi(TabHora* tab, const SFiltrosLista& f) {
    ReportTable t =
        ListaTabela::Nova(tab, QStringLiteral("Lista - Épocas"), QStringLiteral("Épocas"),
                          QStringLiteral("Épocas"), {"Registo", "Sigla", "Data"},
                          {ReportColuna::TipoNenhum, ReportColuna::TipoTexto, ReportColuna::TipoData});
    // A date filter that reads as a date keeps the terms starting within half a second of it.
    CDateTime data;
    // Text that cannot be read as a date switches the date filter off, so it hides no term.
    const bool filtraData = !f.data.isEmpty() && StringToDate(f.data, data) && data.IsValid();
    ListaTabela::Percorre(tab->GetEpocas(), f, [&](const TEpoca& e) {
        const CDateTime& inicio = e.GetData_Inicio();
        // Date differences are in days, hence the 86400: 0.00001 of a day is 0.864 seconds and
        // already fails. A term without a valid start date fails any date filter.
        if (!ListaTabela::Passa(f.sigla, e.GetSigla()) ||
            (filtraData && (!inicio.IsValid() || std::abs(inicio - data) * 86400.0 >= 0.5)))
            return;
        ListaTabela::Linha(t, {e.GetSigla(), inicio.Format(QStringLiteral("%d / %m / %Y"))});
    });
    return t;
}
