/*
 * Holds the common steps of the table lists: creating the table with its headings, turning the
 * typed range into array positions, resolving the term filter and adding numbered rows. A list
 * normally calls them in that order, with its own filters applied between the range walk and the
 * row.
 */
#include "reports/ListaTabela.h"

#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

ReportTable ListaTabela::Nova(TabHora* tab, const QString& titulo, const QString& tabela,
                              const QString& nomeExportacao, std::initializer_list<const char*> colunas,
                              std::initializer_list<int> tipos) {
    ReportTable t;
    t.titulo = titulo;
    t.SetEpoca(tab->GetEpoca());
    t.linhasTitulo << QStringLiteral("Tabela - ") + tabela;
    t.nomeExportacao = nomeExportacao;
    t.modoPreview = 1;
    const std::vector<int> kinds(tipos);
    int c = 0;
    for (const char* cabecalho : colunas) {
        // Kinds may be fewer than the columns; the columns left over become text.
        const int tipo =
            c < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(c)] : ReportColuna::TipoTexto;
        t.AddColuna(QString::fromUtf8(cabecalho), 0, tipo, c > 0);
        ++c;
    }
    return t;
}

bool ListaTabela::Intervalo(const SFiltrosLista& filtros, int n, int& primeira, int& ultima) {
    // A number of any length counts as the digits say: one past the last record is past it, not 0.
    const auto numero = [](const QString& texto, long long vazio) {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return vazio;
        bool ok = false;
        const long long v = t.toLongLong(&ok);
        if (ok)
            return v;
        // Digits beyond any long long are past every record; a text that is no number is 0.
        static const QRegularExpression digitos(QStringLiteral("^[+-]?[0-9]+$"));
        if (!digitos.match(t).hasMatch())
            return 0LL;
        return t.startsWith(QLatin1Char('-')) ? LLONG_MIN : LLONG_MAX;
    };
    // The first position may reach n, one past the end, so that a start beyond the array gives an
    // empty range: with 5 records, "9" becomes 5 against a last of 4.
    primeira = static_cast<int>(std::clamp(numero(filtros.primeira, 0), 0LL, static_cast<long long>(n)));
    // The last position may fall to -1 for the same reason, which also covers an empty array: n of
    // 0 gives 0 and -1, hence false.
    ultima = static_cast<int>(std::clamp(numero(filtros.ultima, n - 1LL), -1LL, n - 1LL));
    return primeira <= ultima;
}

bool ListaTabela::EpocaFiltro(TabHora* tab, const QString& sigla, const TEpoca*& epoca) {
    epoca = nullptr;
    if (sigla.isEmpty())
        return true;
    epoca = tab->GetEpocaPorSigla(sigla);
    return epoca != nullptr;
}

void ListaTabela::Linha(ReportTable& tabela, const QStringList& celulas) {
    // The number is taken before the row is added, so the first row gets 1.
    tabela.AddLinha(QStringList{QString::number(tabela.NumLinhasExibidas() + 1)} + celulas);
}
