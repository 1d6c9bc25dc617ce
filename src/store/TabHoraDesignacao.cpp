// The term set-up's writes of the current term's name tables: days, hours and extra hours.
#include "store/TabHora.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "store/EscritoresExportacao.h"

namespace {

// A value of a row read as stored; an invalid variant when the row or column is not there.
QVariant Guardado(const std::vector<ColunasValores>& linhas, size_t linha, size_t coluna) {
    return linha < linhas.size() && coluna < linhas[linha].size() ? linhas[linha][coluna].second : QVariant();
}

// The value to write: the stored one while the user left the value as the term shows it (so that
// a row he did not change is written as it is, byte for byte), else the new one.
QVariant Escolhe(bool intocado, const QVariant& guardado, const QVariant& novo) {
    return intocado && guardado.isValid() ? guardado : novo;
}

} // namespace

bool TabHora::GravaTabelaNomes(
    int (TEpoca::*indice)() const, void (TEpoca::*setIndice)(const int&), const char* coluna, int partilhas,
    const QString& tabela, const QStringList& colunas,
    const std::function<std::vector<ColunasValores>(const std::vector<ColunasValores>& guardadas)>& linhas,
    const std::function<void(TEpoca&)>& altera) {
    const TEpoca* epoca = m_pEpoca;
    if (!epoca || RecusaSoLeitura(QStringLiteral("Impossivel gravar. ")) ||
        !EscritoresExportacao::Passa(this, EscritoresExportacao::DefinicaoEpoca))
        return false;
    const int indiceAntigo = (epoca->*indice)();
    return ExecutaTransaccao([&] {
        int novo = indiceAntigo;
        // Another term keeps the shared table: this term takes a table of its own.
        if (ContaUtilizadoresIndiceOuFalha(coluna, indiceAntigo) > partilhas)
            novo = GetFirstFreeNumber(BD(), tabela, QStringLiteral("NumEpoca"));
        const ColunasValores onde{{QStringLiteral("NumEpoca"), indiceAntigo}};
        const std::vector<ColunasValores> guardadas = LeLinhas(BD(), tabela, colunas, onde, colunas.front());
        // Only the rows the list changed are written; a new table gets them all.
        const std::vector<ColunasValores> antes =
            novo == indiceAntigo
                ? guardadas
                : LeLinhas(BD(), tabela, colunas, {{QStringLiteral("NumEpoca"), novo}}, colunas.front());
        GravaLinhasAlteradas(BD(), tabela, {{QStringLiteral("NumEpoca"), novo}}, 1, antes, linhas(guardadas));
        // The term takes its index and counts with the rest of its definition, once committed.
        return GravaEpocaActual([&](TEpoca& e) {
            (e.*setIndice)(novo);
            altera(e);
        });
    });
}

bool TabHora::GravaTabelaDias(const QStringList& nomes) {
    const QStringList mostrados = m_pEpoca ? m_pEpoca->GetNomesDias() : QStringList();
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeDias, &TEpoca::SetIndiceTabNomeDias, "IndiceTabNomeDias", 1,
        QStringLiteral("Dias"), {QStringLiteral("NumDia"), QStringLiteral("NomeDia")},
        [&](const std::vector<ColunasValores>& guardadas) {
            // Days numbered from 1 in list order.
            std::vector<ColunasValores> linhas;
            for (int i = 0; i < nomes.size(); ++i) {
                const auto n = static_cast<size_t>(i);
                const bool intocado = i < mostrados.size() && nomes.at(i) == mostrados.at(i);
                linhas.push_back(
                    {{QStringLiteral("NumDia"), i + 1},
                     {QStringLiteral("NomeDia"), Escolhe(intocado, Guardado(guardadas, n, 1), nomes.at(i))}});
            }
            return linhas;
        },
        [&](TEpoca& e) { e.SetNumero_Dias(static_cast<int>(nomes.size())); });
}

bool TabHora::GravaTabelaHoras(const QStringList& nomes, const std::vector<bool>& lectivas) {
    // The term's weeks share its hour table; only another term makes it shared.
    const TEpoca* epoca = m_pEpoca;
    const int partilhas = !epoca || epoca->IsSemana() || epoca->GetSemanas().empty()
                              ? 1
                              : static_cast<int>(epoca->GetSemanas().size()) + 1;
    const QStringList mostrados = epoca ? epoca->GetNomesHoras() : QStringList();
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeHoras, &TEpoca::SetIndiceTabNomeHoras, "IndiceTabNomeHoras", partilhas,
        QStringLiteral("Horas"),
        {QStringLiteral("Hora"), QStringLiteral("Nomehora"), QStringLiteral("TipoHora")},
        [&](const std::vector<ColunasValores>& guardadas) {
            std::vector<ColunasValores> linhas;
            for (int i = 0; i < nomes.size(); ++i) {
                const auto n = static_cast<size_t>(i);
                const bool lectiva = n < lectivas.size() && lectivas[n];
                // A mark as shown keeps the stored type (a type other than 1 shows unmarked).
                const bool mesmaMarca = i < mostrados.size() && epoca->IsHoraMarcada(i + 1) == lectiva;
                const bool mesmoNome = i < mostrados.size() && nomes.at(i) == mostrados.at(i);
                linhas.push_back(
                    {{QStringLiteral("Hora"), i + 1},
                     {QStringLiteral("Nomehora"), Escolhe(mesmoNome, Guardado(guardadas, n, 1), nomes.at(i))},
                     {QStringLiteral("TipoHora"),
                      Escolhe(mesmaMarca, Guardado(guardadas, n, 2), lectiva ? 1 : 0)}});
            }
            return linhas;
        },
        [&](TEpoca& e) { e.SetNumero_Horas(static_cast<int>(nomes.size())); });
}

bool TabHora::GravaTabelaHorasExtra(const std::vector<std::pair<int, QString>>& horas) {
    const TEpoca* epoca = m_pEpoca;
    return GravaTabelaNomes(
        &TEpoca::GetIndiceTabNomeHorasExtra, &TEpoca::SetIndiceTabNomeHorasExtra, "IndiceTabNomeHorasExtra",
        1, QStringLiteral("HorasExtra"), {QStringLiteral("NumHoraExtra"), QStringLiteral("NomeHoraExtra")},
        [&](const std::vector<ColunasValores>& guardadas) {
            // Extra hours by their keys.
            std::vector<ColunasValores> linhas;
            for (const auto& [chave, nome] : horas) {
                QVariant guardado;
                for (const ColunasValores& g : guardadas)
                    if (g.front().second.toInt() == chave)
                        guardado = g.at(1).second;
                bool intocado = false;
                for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i)
                    intocado = intocado || (epoca->GetChaveHoraExtraAt(i) == chave &&
                                            epoca->GetNomeHoraExtraAt(i) == nome);
                linhas.push_back({{QStringLiteral("NumHoraExtra"), chave},
                                  {QStringLiteral("NomeHoraExtra"), Escolhe(intocado, guardado, nome)}});
            }
            return linhas;
        },
        [](TEpoca&) {});
}
