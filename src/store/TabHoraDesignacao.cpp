// The term set-up's writes of the current term's name tables: days, hours and extra hours.
#include "store/TabHora.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "store/EscritoresExportacao.h"

bool TabHora::GravaTabelaNomes(int (TEpoca::*indice)() const, void (TEpoca::*setIndice)(const int&),
                               const char* coluna, int partilhas, const QString& tabela,
                               const std::function<void(int indice)>& insere,
                               const std::function<void(TEpoca&)>& altera) {
    const TEpoca* epoca = m_pEpoca;
    if (!epoca || !EscritoresExportacao::Passa(this, EscritoresExportacao::DefinicaoEpoca))
        return false;
    const int indiceAntigo = (epoca->*indice)();
    return ExecutaTransaccao([&] {
        int novo = indiceAntigo;
        // Another term keeps the shared table: this term takes a table of its own.
        if (ContaUtilizadoresIndiceOuFalha(coluna, indiceAntigo) > partilhas)
            novo = GetFirstFreeNumber(BD(), tabela, QStringLiteral("NumEpoca"));
        ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?").arg(tabela), {novo});
        insere(novo);
        // The term takes its index and counts with the rest of its definition, once committed.
        return GravaEpocaActual([&](TEpoca& e) {
            (e.*setIndice)(novo);
            altera(e);
        });
    });
}

bool TabHora::GravaTabelaDias(const QStringList& nomes) {
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeDias, &TEpoca::SetIndiceTabNomeDias, "IndiceTabNomeDias", 1,
        QStringLiteral("Dias"),
        [&](int indice) {
            for (int i = 0; i < nomes.size(); ++i)
                ExecutaSQL(QStringLiteral("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) VALUES (?, ?, ?)"),
                           {indice, i + 1, nomes.at(i)});
        },
        [&](TEpoca& e) { e.SetNumero_Dias(static_cast<int>(nomes.size())); });
}

bool TabHora::GravaTabelaHoras(const QStringList& nomes, const std::vector<bool>& lectivas) {
    // The term's weeks share its hour table; only another term makes it shared.
    const TEpoca* epoca = m_pEpoca;
    const int partilhas = !epoca || epoca->IsSemana() || epoca->GetSemanas().empty()
                              ? 1
                              : static_cast<int>(epoca->GetSemanas().size()) + 1;
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeHoras, &TEpoca::SetIndiceTabNomeHoras, "IndiceTabNomeHoras", partilhas,
        QStringLiteral("Horas"),
        [&](int indice) {
            for (int i = 0; i < nomes.size(); ++i) {
                const bool lectiva =
                    static_cast<size_t>(i) < lectivas.size() && lectivas[static_cast<size_t>(i)];
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO Horas (NumEpoca, Hora, Nomehora, TipoHora) VALUES (?, ?, ?, ?)"),
                           {indice, i + 1, nomes.at(i), lectiva ? 1 : 0});
            }
        },
        [&](TEpoca& e) { e.SetNumero_Horas(static_cast<int>(nomes.size())); });
}

bool TabHora::GravaTabelaHorasExtra(const std::vector<std::pair<int, QString>>& horas) {
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeHorasExtra, &TEpoca::SetIndiceTabNomeHorasExtra, "IndiceTabNomeHorasExtra",
        1, QStringLiteral("HorasExtra"),
        [&](int indice) {
            for (const auto& [chave, nome] : horas)
                ExecutaSQL(
                    QStringLiteral(
                        "INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomeHoraExtra) VALUES (?, ?, ?)"),
                    {indice, chave, nome});
        },
        [](TEpoca&) {});
}
