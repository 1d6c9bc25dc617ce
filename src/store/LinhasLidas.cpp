#include "store/LinhasLidas.h"

#include "db/ADORecordset.h"
#include "db/DbUtil.h"
#include "model/Epoca.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

struct SDefinicao {
    QString tabela;
    QStringList dono;
    QStringList dados;
    // A yes/no column, compared as yes or no whatever number says yes (1, -1).
    QString simNao;
};

const SDefinicao& Definicao(CLinhasLidas::ETabela t) {
    static const SDefinicao definicoes[CLinhasLidas::NumTabelas] = {
        {QStringLiteral("Aulas"),
         {QStringLiteral("Turma")},
         {QStringLiteral("Disciplina"), QStringLiteral("TipoAula"), QStringLiteral("NumTurno"),
          QStringLiteral("Fixa"), QStringLiteral("Sala")},
         QStringLiteral("Fixa")},
        {QStringLiteral("ProibicaoTurmas"), {QStringLiteral("Turma")}, {QStringLiteral("TipoHora")}, {}},
        {QStringLiteral("AulasApoio"), {QStringLiteral("NumDoc")}, {QStringLiteral("HoraExtra")}, {}},
        {QStringLiteral("ProibicaoDocentes"), {QStringLiteral("NumDoc")}, {QStringLiteral("TipoHora")}, {}},
        {QStringLiteral("ProibicaoSalas"),
         {QStringLiteral("Sala")},
         {QStringLiteral("TipoHora"), QStringLiteral("OcupacaoTexto")},
         {}},
        {QStringLiteral("ProibicaoDisciplinas"),
         {QStringLiteral("Turma"), QStringLiteral("Disciplina"), QStringLiteral("TipoAula"),
          QStringLiteral("NumDivisao")},
         {QStringLiteral("TipoHora")},
         {}},
    };
    return definicoes[t];
}

const QChar SeparaValores(0x1f);
const QChar SeparaLinhas(0x1e);

QString Dados(CLinhasLidas::ETabela t, const QVariantList& valores) {
    const SDefinicao& d = Definicao(t);
    QStringList partes;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i < d.dados.size() && d.dados[i] == d.simNao)
            partes << (ValorComparavel(valores[i]).isEmpty() ? QString() : QStringLiteral("1"));
        else
            partes << ValorComparavel(valores[i]);
    }
    // A row is something even when every value is empty (a prohibition, TipoHora 0).
    return SeparaValores + partes.join(SeparaValores);
}

// The rowids are read this many at a time.
constexpr qsizetype RowidsPorLeitura = 500;

} // namespace

CLinhasLidas::~CLinhasLidas() {
    Desliga();
}

const QString& CLinhasLidas::Tabela(ETabela t) {
    return Definicao(t).tabela;
}

const QStringList& CLinhasLidas::ColunasDono(ETabela t) {
    return Definicao(t).dono;
}

const QStringList& CLinhasLidas::ColunasDados(ETabela t) {
    return Definicao(t).dados;
}

QString CLinhasLidas::Chave(ETabela t, const QVariantList& dono, int dia, int hora) {
    QStringList partes{Tabela(t)};
    for (const QVariant& v : dono)
        partes << ValorComparavel(v);
    partes << QString::number(dia) << QString::number(hora);
    return partes.join(SeparaValores);
}

QString CLinhasLidas::Conteudo(ETabela t, const std::vector<QVariantList>& linhas) {
    QStringList dados;
    for (const QVariantList& linha : linhas)
        dados << Dados(t, linha);
    dados.sort();
    return dados.join(SeparaLinhas);
}

CLinhasLidas::SLeitura CLinhasLidas::LeEpoca(CADODatabase* db, int numEpoca) {
    SLeitura leitura;
    leitura.epoca = numEpoca;
    for (int t = 0; t < NumTabelas; ++t)
        leitura.tabelas[t] =
            LeLinhas(db, static_cast<ETabela>(t), numEpoca, QStringLiteral("NumEpoca=?"), {numEpoca});
    return leitura;
}

void CLinhasLidas::Toma(CADODatabase* db, SLeitura leitura) {
    Esquece();
    if (!db || !db->IsOpen() || leitura.epoca < 0)
        return;
    Liga(db);
    m_nEpoca = leitura.epoca;
    for (int t = 0; t < NumTabelas; ++t)
        for (const auto& [rowid, linha] : leitura.tabelas[t])
            Poe(static_cast<ETabela>(t), rowid, linha);
}

void CLinhasLidas::Le(CADODatabase* db, ETabela t) {
    if (m_nEpoca < 0 || !db || !db->IsOpen())
        return;
    const Linhas linhas = LeLinhas(db, t, m_nEpoca, QStringLiteral("NumEpoca=?"), {m_nEpoca});
    m_Tabelas[t] = STabela();
    for (const auto& [rowid, linha] : linhas)
        Poe(t, rowid, linha);
}

bool CLinhasLidas::IsDaEpoca(const TEpoca* epoca) const {
    return epoca && epoca->GetNumEpoca() == m_nEpoca;
}

void CLinhasLidas::Esquece() {
    Desliga();
    m_nEpoca = -1;
    for (STabela& t : m_Tabelas)
        t = STabela();
}

QString CLinhasLidas::ConteudoLido(ETabela t, const QString& celula) const {
    const STabela& tabela = m_Tabelas[t];
    const auto it = tabela.porCelula.find(celula);
    if (it == tabela.porCelula.end())
        return QString();
    QStringList dados;
    for (qint64 rowid : it->second)
        dados << tabela.linhas.at(rowid).dados;
    dados.sort();
    return dados.join(SeparaLinhas);
}

void CLinhasLidas::SubstituiCelula(ETabela t, const QString& celula, const Linhas& linhas) {
    STabela& tabela = m_Tabelas[t];
    if (const auto it = tabela.porCelula.find(celula); it != tabela.porCelula.end()) {
        const std::set<qint64> rowids = it->second;
        for (qint64 rowid : rowids)
            Tira(t, rowid);
    }
    for (const auto& [rowid, linha] : linhas)
        Poe(t, rowid, linha);
}

CLinhasLidas::Linhas CLinhasLidas::LeActuais(CADODatabase* db, ETabela t) const {
    return LeLinhas(db, t, m_nEpoca, QStringLiteral("NumEpoca=?"), {m_nEpoca});
}

std::unordered_map<QString, CLinhasLidas::Linhas> CLinhasLidas::PorCelula(const Linhas& linhas) {
    std::unordered_map<QString, Linhas> porCelula;
    for (const auto& [rowid, linha] : linhas)
        porCelula[linha.celula].emplace(rowid, linha);
    return porCelula;
}

QString CLinhasLidas::ConteudoDe(const Linhas& celula) {
    QStringList dados;
    for (const auto& [rowid, linha] : celula)
        dados << linha.dados;
    dados.sort();
    return dados.join(SeparaLinhas);
}

std::vector<CLinhasLidas::SAlteracao> CLinhasLidas::LePendentes(CADODatabase* db) const {
    std::vector<SAlteracao> alteracoes;
    if (m_nEpoca < 0)
        return alteracoes;
    for (int i = 0; i < NumTabelas; ++i) {
        const auto t = static_cast<ETabela>(i);
        const std::vector<qint64> rowids(m_Tabelas[t].pendentes.begin(), m_Tabelas[t].pendentes.end());
        for (qsizetype inicio = 0; inicio < static_cast<qsizetype>(rowids.size());
             inicio += RowidsPorLeitura) {
            const qsizetype fim = std::min<qsizetype>(inicio + RowidsPorLeitura, rowids.size());
            QVariantList valores;
            for (qsizetype k = inicio; k < fim; ++k)
                valores << rowids[static_cast<size_t>(k)];
            const Linhas lidas =
                LeLinhas(db, t, m_nEpoca,
                         QStringLiteral("rowid IN (%1)").arg(SqlPlaceholders(valores.size())), valores);
            for (qsizetype k = inicio; k < fim; ++k) {
                const qint64 rowid = rowids[static_cast<size_t>(k)];
                const auto it = lidas.find(rowid);
                alteracoes.push_back(
                    {t, rowid, it == lidas.end() ? std::nullopt : std::optional<SLinha>(it->second)});
            }
        }
    }
    return alteracoes;
}

void CLinhasLidas::Aplica(const std::vector<SAlteracao>& alteracoes) {
    if (m_nEpoca < 0)
        return;
    for (const SAlteracao& a : alteracoes) {
        m_Tabelas[a.tabela].pendentes.erase(a.rowid);
        if (a.linha)
            Poe(a.tabela, a.rowid, *a.linha);
        else
            Tira(a.tabela, a.rowid);
    }
}

CLinhasLidas::Linhas CLinhasLidas::LeLinhas(CADODatabase* db, ETabela t, int numEpoca, const QString& onde,
                                            const QVariantList& valores) {
    const SDefinicao& d = Definicao(t);
    QStringList colunas{QStringLiteral("rowid"), QStringLiteral("NumEpoca")};
    for (const QString& c : d.dono + QStringList{QStringLiteral("Dia"), QStringLiteral("Hora")} + d.dados)
        colunas << NomeSql(c);
    CADORecordset rs(db);
    rs.Open(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colunas.join(QStringLiteral(", ")), d.tabela, onde),
        valores);
    Linhas linhas;
    const int nDono = static_cast<int>(d.dono.size());
    const int nDados = static_cast<int>(d.dados.size());
    for (; !rs.IsEof(); rs.MoveNext()) {
        QVariant rowid;
        QVariant epoca;
        rs.GetFieldValueByIndex(0, rowid);
        rs.GetFieldValueByIndex(1, epoca);
        if (epoca.toInt() != numEpoca)
            continue;
        QVariantList dono;
        for (int i = 0; i < nDono; ++i) {
            QVariant v;
            rs.GetFieldValueByIndex(2 + i, v);
            dono << v;
        }
        QVariant dia;
        QVariant hora;
        rs.GetFieldValueByIndex(2 + nDono, dia);
        rs.GetFieldValueByIndex(3 + nDono, hora);
        QVariantList dados;
        for (int i = 0; i < nDados; ++i) {
            QVariant v;
            rs.GetFieldValueByIndex(4 + nDono + i, v);
            dados << v;
        }
        linhas.emplace(rowid.toLongLong(),
                       SLinha{Chave(t, dono, dia.toInt(), hora.toInt()), Dados(t, dados)});
    }
    return linhas;
}

void CLinhasLidas::Poe(ETabela t, qint64 rowid, const SLinha& linha) {
    Tira(t, rowid);
    STabela& tabela = m_Tabelas[t];
    tabela.linhas.emplace(rowid, linha);
    tabela.porCelula[linha.celula].insert(rowid);
}

void CLinhasLidas::Tira(ETabela t, qint64 rowid) {
    STabela& tabela = m_Tabelas[t];
    const auto it = tabela.linhas.find(rowid);
    if (it == tabela.linhas.end())
        return;
    const auto celula = tabela.porCelula.find(it->second.celula);
    if (celula != tabela.porCelula.end()) {
        celula->second.erase(rowid);
        if (celula->second.empty())
            tabela.porCelula.erase(celula);
    }
    tabela.linhas.erase(it);
}

void CLinhasLidas::Liga(CADODatabase* db) {
    if (m_pHandle && m_pHandle == db->GetHandle())
        return;
    Desliga();
    m_pLigacao = db->GetConnection();
    m_pHandle = db->GetHandle();
    sqlite3_update_hook(m_pHandle, &CLinhasLidas::Escrita, this);
}

void CLinhasLidas::Desliga() {
    // A connection closed (or opened again) since has no hook of this object's left; one that
    // another store has hooked since keeps its hook.
    if (m_pHandle && m_pLigacao && m_pLigacao->handle == m_pHandle) {
        void* actual = sqlite3_update_hook(m_pHandle, nullptr, nullptr);
        if (actual && actual != this)
            sqlite3_update_hook(m_pHandle, &CLinhasLidas::Escrita, actual);
    }
    m_pHandle = nullptr;
    m_pLigacao.reset();
}

void CLinhasLidas::Escrita(void* dados, int, const char* base, const char* tabela, long long rowid) {
    if (!base || qstrcmp(base, "main") != 0 || !tabela)
        return;
    auto* lidas = static_cast<CLinhasLidas*>(dados);
    const QString nome = QString::fromUtf8(tabela);
    for (int t = 0; t < NumTabelas; ++t)
        if (MesmaChave(nome, Definicao(static_cast<ETabela>(t)).tabela)) {
            lidas->m_Tabelas[t].pendentes.insert(rowid);
            return;
        }
}
