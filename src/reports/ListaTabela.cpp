#include "reports/ListaTabela.h"

#include "model/Epoca.h"
#include "store/TabHora.h"

#include <algorithm>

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
        const int tipo =
            c < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(c)] : ReportColuna::TipoTexto;
        t.AddColuna(QString::fromUtf8(cabecalho), 0, tipo, c > 0);
        ++c;
    }
    return t;
}

bool ListaTabela::Intervalo(const SFiltrosLista& filtros, int n, int& primeira, int& ultima) {
    primeira = filtros.primeira.trimmed().isEmpty() ? 0 : filtros.primeira.trimmed().toInt();
    ultima = filtros.ultima.trimmed().isEmpty() ? n - 1 : filtros.ultima.trimmed().toInt();
    primeira = std::max(0, primeira);
    ultima = std::min(n - 1, ultima);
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
    tabela.AddLinha(QStringList{QString::number(tabela.NumLinhasExibidas() + 1)} + celulas);
}
