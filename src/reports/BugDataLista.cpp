/*
 * Turns collected BugData rows into a two-column ReportTable: texts are settled first, then lines
 * are added and coloured, and sorting comes last.
 */
#include "reports/BugDataLista.h"

#include "store/TabHora.h"

const QColor& BugDataLista::CorRealce() {
    static const QColor cor(128, 37, 0);
    return cor;
}

ReportTable BugDataLista::Constroi(TabHora* tab, const std::vector<BugData>& linhas,
                                   const QStringList& textos) {
    QStringList t4{QStringLiteral("Registos alterados"), QString(), QStringLiteral("Registo"),
                   QStringLiteral("Descrição do erro")};
    // Copies at most four texts over the defaults: with two given, both headings keep theirs, and
    // a fifth is ignored.
    for (int i = 0; i < std::min<int>(4, static_cast<int>(textos.size())); ++i)
        t4[i] = textos[i];
    ReportTable t;
    t.titulo = t4[0];
    // A null tab is accepted and gives a table without a term.
    t.SetEpoca(tab ? tab->GetEpoca() : nullptr);
    t.linhasTitulo << t4[0];
    t.nomeExportacao = t4[1];
    t.modoPreview = -1;
    t.primeiraColunaOrdena = true;
    t.AddColuna(t4[2]);
    t.AddColuna(t4[3]);
    for (const BugData& b : linhas) {
        ReportLinha& l = t.AddLinha({b.registo, b.erro});
        if (b.marca == 1)
            l.cor = CorRealce();
    }
    // Ascending by record; the direction flag stays ascending, so a first click sorts descending.
    t.Ordena(0, true);
    return t;
}
