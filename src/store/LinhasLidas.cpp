/*
 * Remembers, for one term, the timetable rows as this program last read or wrote them, so that a
 * save can tell a cell that another program has changed. Rows are grouped in cells (table, owner,
 * day and hour), and their values become comparable texts, so that comparing two contents is
 * comparing two strings. Toma fills the tables and hooks the connection; Escrita then notes each
 * followed row written, under the transaction level that wrote it. AntesDoCommit reads those rows
 * back while the transaction is open, and NivelTerminado takes them in only when the outermost
 * level is kept, so the two must come in that order.
 */
#include "store/LinhasLidas.h"

#include "db/ADORecordset.h"
#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "platform/TrcLogger.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// What the shared code needs to know of one table. NumEpoca, Dia and Hora are not listed, since
// LeLinhas adds them for each table.
struct SDefinicao {
    QString tabela;
    // The columns that say whose row it is; with day and hour they make the cell's key.
    QStringList dono;
    // The columns compared as the row's content, in the order in which Dados expects the values.
    QStringList dados;
    // A yes/no column, compared as yes or no whatever number says yes (1, -1).
    QString simNao;
    // A text the user writes (a room's reservation), compared as written; the other data columns
    // name records (a subject, a room) and compare as their keys do.
    QString texto;
};

// The array is indexed by ETabela, so its entries must stand in the order of the enum. It is built
// once and lives to the end of the program, which lets Tabela and the column getters return
// references into it.
const SDefinicao& Definicao(CLinhasLidas::ETabela t) {
    static const SDefinicao definicoes[CLinhasLidas::NumTabelas] = {
        {QStringLiteral("Aulas"),
         {QStringLiteral("Turma")},
         {QStringLiteral("Disciplina"), QStringLiteral("TipoAula"), QStringLiteral("NumTurno"),
          QStringLiteral("Fixa"), QStringLiteral("Sala")},
         QStringLiteral("Fixa"),
         {}},
        {QStringLiteral("ProibicaoTurmas"), {QStringLiteral("Turma")}, {QStringLiteral("TipoHora")}, {}, {}},
        {QStringLiteral("AulasApoio"), {QStringLiteral("NumDoc")}, {QStringLiteral("HoraExtra")}, {}, {}},
        {QStringLiteral("ProibicaoDocentes"),
         {QStringLiteral("NumDoc")},
         {QStringLiteral("TipoHora")},
         {},
         {}},
        {QStringLiteral("ProibicaoSalas"),
         {QStringLiteral("Sala")},
         {QStringLiteral("TipoHora"), QStringLiteral("OcupacaoTexto")},
         {},
         QStringLiteral("OcupacaoTexto")},
        {QStringLiteral("ProibicaoDisciplinas"),
         {QStringLiteral("Turma"), QStringLiteral("Disciplina"), QStringLiteral("TipoAula"),
          QStringLiteral("NumDivisao")},
         {QStringLiteral("TipoHora")},
         {},
         {}},
    };
    return definicoes[t];
}

// Separators keep neighbouring values apart: without them "1" and "12" would give the same text as
// "11" and "2". Control characters are used because names and numbers do not normally hold them.
const QChar SeparaValores(0x1f);
const QChar SeparaLinhas(0x1e);

QString Dados(CLinhasLidas::ETabela t, const QVariantList& valores) {
    const SDefinicao& d = Definicao(t);
    // A row is something even when every value is empty (a prohibition, TipoHora 0): each value
    // follows a separator.
    QString dados;
    dados.reserve(8 * valores.size());
    for (qsizetype i = 0; i < valores.size(); ++i) {
        dados += SeparaValores;
        // The value's position picks its column, so valores must follow d.dados. Past the end,
        // value(i) gives an empty name and the value is compared as a key.
        const QString coluna = d.dados.value(i);
        if (!coluna.isEmpty() && coluna == d.simNao)
            dados += ValorComparavel(valores[i]).isEmpty() ? QString() : QStringLiteral("1");
        else if (!coluna.isEmpty() && coluna == d.texto)
            dados += ValorComparavel(valores[i]);
        else
            dados += ChaveComparavel(valores[i]);
    }
    return dados;
}

// The rowids are read this many at a time.
constexpr qsizetype RowidsPorLeitura = 500;

} // namespace

// SQLite keeps this object's address as the hook's data, so the hook must go before the object
// does.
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

// dono must follow the order of ColunasDono. A lesson of a class on day 2, hour 3 gives "Aulas",
// the class's key, "2" and "3", with a separator between them. The term is left out because the
// object holds one term at a time.
QString CLinhasLidas::Chave(ETabela t, const QVariantList& dono, int dia, int hora) {
    QString chave;
    chave.reserve(Tabela(t).size() + 12 * (dono.size() + 2));
    chave += Tabela(t);
    for (const QVariant& v : dono) {
        chave += SeparaValores;
        chave += ChaveComparavel(v);
    }
    chave += SeparaValores;
    chave += QString::number(dia);
    chave += SeparaValores;
    chave += QString::number(hora);
    return chave;
}

QString CLinhasLidas::Conteudo(ETabela t, const std::vector<QVariantList>& linhas) {
    QStringList dados;
    for (const QVariantList& linha : linhas)
        dados << Dados(t, linha);
    // Sorting makes the order of the rows irrelevant, while repeated rows still count: two equal
    // rows differ from one. No rows give an empty text, as ConteudoLido does for a cell it does
    // not hold.
    dados.sort();
    return dados.join(SeparaLinhas);
}

void CLinhasLidas::Toma(CADODatabase* db, SLeitura leitura) {
    // Forgets first, so a closed database or a negative term leaves nothing held rather than the
    // rows of the term before.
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
    // Read before the table is emptied: if the read throws, the rows already held stay as they
    // were.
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
    // A negative term marks that nothing is held; Le then does nothing.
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
    // at() relies on each rowid of a cell being in linhas too, which Poe and Tira keep true by
    // changing both maps together.
    for (qint64 rowid : it->second)
        dados << tabela.linhas.at(rowid).dados;
    dados.sort();
    return dados.join(SeparaLinhas);
}

void CLinhasLidas::SubstituiCelula(ETabela t, const QString& celula, const Linhas& linhas) {
    STabela& tabela = m_Tabelas[t];
    if (const auto it = tabela.porCelula.find(celula); it != tabela.porCelula.end()) {
        // A copy, because Tira erases from the cell's own set and removes the cell itself with its
        // last row.
        const std::set<qint64> rowids = it->second;
        for (qint64 rowid : rowids)
            Tira(t, rowid);
    }
    // Each row goes to the cell named in its own key, and an empty linhas leaves the cell with no
    // rows.
    for (const auto& [rowid, linha] : linhas)
        Poe(t, rowid, linha);
}

// Gives what the database holds now and leaves the rows held untouched, so that the two can be
// compared.
CLinhasLidas::Linhas CLinhasLidas::LeActuais(CADODatabase* db, ETabela t) const {
    return LeLinhas(db, t, m_nEpoca, QStringLiteral("NumEpoca=?"), {m_nEpoca});
}

std::unordered_map<QString, CLinhasLidas::Linhas> CLinhasLidas::PorCelula(const Linhas& linhas) {
    std::unordered_map<QString, Linhas> porCelula;
    for (const auto& [rowid, linha] : linhas)
        porCelula[linha.celula].emplace(rowid, linha);
    return porCelula;
}

// Builds the text in the same form as ConteudoLido, so the two compare directly. The rows must be
// of one cell, as PorCelula groups them; their keys are not checked.
QString CLinhasLidas::ConteudoDe(const Linhas& celula) {
    QStringList dados;
    for (const auto& [rowid, linha] : celula)
        dados << linha.dados;
    dados.sort();
    return dados.join(SeparaLinhas);
}

std::vector<CLinhasLidas::SAlteracao> CLinhasLidas::LeEscritas(CADODatabase* db,
                                                               const std::vector<SEscrita>& escritas) const {
    std::vector<SAlteracao> alteracoes;
    for (int i = 0; i < NumTabelas; ++i) {
        const auto t = static_cast<ETabela>(i);
        std::vector<qint64> rowids;
        for (const SEscrita& e : escritas)
            if (e.tabela == t)
                rowids.push_back(e.rowid);
        // A row written several times in the transaction is read back once, since only its final
        // state counts.
        std::sort(rowids.begin(), rowids.end());
        rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
        for (qsizetype inicio = 0; inicio < static_cast<qsizetype>(rowids.size());
             inicio += RowidsPorLeitura) {
            // With 1200 rowids the reads take 500, 500 and 200, which keeps the number of bound
            // values in each statement bounded.
            const qsizetype fim = std::min<qsizetype>(inicio + RowidsPorLeitura, rowids.size());
            QVariantList valores;
            for (qsizetype k = inicio; k < fim; ++k)
                valores << rowids[static_cast<size_t>(k)];
            const Linhas lidas =
                LeLinhas(db, t, m_nEpoca,
                         QStringLiteral("rowid IN (%1)").arg(SqlPlaceholders(valores.size())), valores);
            // Goes through the rowids asked for, not the rows found: one that is missing was
            // deleted, or now belongs to another term, and is recorded without a row so that
            // Aplica takes it out.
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
    for (const SAlteracao& a : alteracoes) {
        if (a.linha)
            Poe(a.tabela, a.rowid, *a.linha);
        else
            Tira(a.tabela, a.rowid);
    }
}

void CLinhasLidas::NivelIniciado(int nivel) {
    // The writes of level n are kept at index n - 1. Starting level 2 while three lists remain
    // cuts them to one and adds an empty one, so nothing left from an earlier level 2 or 3 is
    // counted.
    m_Niveis.resize(static_cast<size_t>(std::max(nivel - 1, 0)));
    m_Niveis.emplace_back();
}

// The rows are read before the commit because afterwards another program could write them, and its
// change would be held as this program's. All open levels are gathered, and the result waits in
// m_AConfirmar until NivelTerminado learns whether the commit held.
void CLinhasLidas::AntesDoCommit(CADODatabase* db) {
    std::vector<SEscrita> escritas;
    for (const std::vector<SEscrita>& nivel : m_Niveis)
        escritas.insert(escritas.end(), nivel.begin(), nivel.end());
    try {
        m_AConfirmar = LeEscritas(db, escritas);
    } catch (const CADOException& e) {
        // Rows that cannot be read back are held as gone: a save that finds one there then asks
        // about it rather than take it as this program's.
        CTrcLogger::Log(2, "CLinhasLidas::AntesDoCommit(): %s", qPrintable(e.GetErrorMessage()));
        m_AConfirmar.clear();
        for (const SEscrita& e : escritas)
            m_AConfirmar.push_back({e.tabela, e.rowid, std::nullopt});
    }
}

void CLinhasLidas::NivelTerminado(int nivel, bool mantido) {
    if (nivel < 1)
        return;
    const auto dentro = static_cast<size_t>(nivel - 1);
    if (mantido && nivel > 1 && dentro < m_Niveis.size()) {
        // A savepoint released: its writes are the level around it's.
        std::vector<SEscrita>& exterior = m_Niveis[dentro - 1];
        // Deeper levels still in the list go out with this one. When level 3 is kept, index 2 is
        // appended to index 1; when it is rolled back, the resize below drops its writes instead.
        for (size_t i = dentro; i < m_Niveis.size(); ++i)
            exterior.insert(exterior.end(), m_Niveis[i].begin(), m_Niveis[i].end());
    }
    if (dentro < m_Niveis.size())
        m_Niveis.resize(dentro);
    if (nivel == 1) {
        // Emptied whether the transaction was kept or not, so rows read back for a commit that
        // failed cannot be applied by a later one.
        std::vector<SAlteracao> alteracoes = std::move(m_AConfirmar);
        m_AConfirmar.clear();
        if (mantido)
            Aplica(alteracoes);
    }
}

CLinhasLidas::Linhas CLinhasLidas::LeLinhas(CADODatabase* db, ETabela t, int numEpoca, const QString& onde,
                                            const QVariantList& valores) {
    const SDefinicao& d = Definicao(t);
    // NumEpoca is read even when the condition already names the term, because a read by rowid
    // does not, and LinhasDe checks it row by row.
    QStringList colunas{QStringLiteral("rowid"), QStringLiteral("NumEpoca")};
    for (const QString& c : d.dono + QStringList{QStringLiteral("Dia"), QStringLiteral("Hora")} + d.dados)
        colunas << NomeSql(c);
    CADORecordset rs(db);
    rs.Open(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colunas.join(QStringLiteral(", ")), d.tabela, onde),
        valores);
    return LinhasDe(t, numEpoca, rs);
}

CLinhasLidas::Linhas CLinhasLidas::LinhasDe(ETabela t, int numEpoca, CADORecordset& rs) {
    const SDefinicao& d = Definicao(t);
    // Column positions are looked up once, before the loop, so each row is read by index. The
    // recordset must hold rowid and NumEpoca besides the table's own columns.
    const int rowid = rs.GetFieldIndex(QStringLiteral("rowid"));
    const int epoca = rs.GetFieldIndex(QStringLiteral("NumEpoca"));
    std::vector<int> dono;
    for (const QString& c : d.dono)
        dono.push_back(rs.GetFieldIndex(c));
    const int dia = rs.GetFieldIndex(QStringLiteral("Dia"));
    const int hora = rs.GetFieldIndex(QStringLiteral("Hora"));
    std::vector<int> dados;
    for (const QString& c : d.dados)
        dados.push_back(rs.GetFieldIndex(c));
    Linhas linhas;
    const long long n = rs.GetRecordCount();
    linhas.reserve(static_cast<size_t>(n));
    QVariantList valoresDono;
    QVariantList valoresDados;
    QVariant v;
    // Recordset positions count from 1, so the last row is n itself.
    for (long long i = 1; i <= n; ++i) {
        rs.SetAbsolutePosition(i);
        rs.GetFieldValueByIndex(epoca, v);
        // Rows of other terms are left out: the key does not carry the term, so they would mix
        // with this term's cells.
        if (v.toInt() != numEpoca)
            continue;
        valoresDono.clear();
        for (int c : dono) {
            rs.GetFieldValueByIndex(c, v);
            valoresDono << v;
        }
        valoresDados.clear();
        for (int c : dados) {
            rs.GetFieldValueByIndex(c, v);
            valoresDados << v;
        }
        QVariant valorDia;
        QVariant valorHora;
        rs.GetFieldValueByIndex(dia, valorDia);
        rs.GetFieldValueByIndex(hora, valorHora);
        rs.GetFieldValueByIndex(rowid, v);
        linhas.emplace(v.toLongLong(), SLinha{Chave(t, valoresDono, valorDia.toInt(), valorHora.toInt()),
                                              Dados(t, valoresDados)});
    }
    // Whoever reads the rows after this (the build, through the members a table recordset read
    // at its first row) finds them from the start.
    rs.SetAbsolutePosition(1);
    return linhas;
}

void CLinhasLidas::Poe(ETabela t, qint64 rowid, const SLinha& linha) {
    // The old version goes first: emplace would not replace it, and a row moved from day 2 to day
    // 3 would stay listed in its old cell too.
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
    // The cell is found through the key stored in the row, so the row itself is erased last. A
    // cell left empty is removed, so porCelula lists only cells that have rows.
    const auto celula = tabela.porCelula.find(it->second.celula);
    if (celula != tabela.porCelula.end()) {
        celula->second.erase(rowid);
        if (celula->second.empty())
            tabela.porCelula.erase(celula);
    }
    tabela.linhas.erase(it);
}

void CLinhasLidas::Liga(CADODatabase* db) {
    // Already following this same open connection: hooking again would clear the levels and lose
    // the writes noted so far.
    if (m_pHandle && m_pHandle == db->GetHandle() && m_pLigacao && m_pLigacao->seguidor == this)
        return;
    Desliga();
    m_pLigacao = db->GetConnection();
    m_pHandle = db->GetHandle();
    // SQLite keeps one update hook for each connection, so this replaces the one that was there;
    // seguidor records which object it now serves.
    sqlite3_update_hook(m_pHandle, &CLinhasLidas::Escrita, this);
    m_pLigacao->seguidor = this;
    // Levels already open when the rows are taken: what they write is followed from here on.
    m_Niveis.assign(static_cast<size_t>(std::max(db->GetTransactionLevel(), 0)), {});
}

void CLinhasLidas::Desliga() {
    // A connection closed (or opened again) since has no hook of this object's left; one that
    // another store has hooked since keeps its hook.
    if (m_pHandle && m_pLigacao && m_pLigacao->handle == m_pHandle) {
        // The call returns the data pointer of the hook it removes, the only way to learn whose it
        // was. If it was another object's, the hook is put back with that pointer.
        void* actual = sqlite3_update_hook(m_pHandle, nullptr, nullptr);
        if (actual && actual != this)
            sqlite3_update_hook(m_pHandle, &CLinhasLidas::Escrita, actual);
    }
    if (m_pLigacao && m_pLigacao->seguidor == this)
        m_pLigacao->seguidor = nullptr;
    m_pHandle = nullptr;
    m_pLigacao.reset();
    m_Niveis.clear();
    m_AConfirmar.clear();
}

// SQLite calls this in the middle of a statement, when the connection must not be used, so only
// the table and rowid are noted. The kind of operation is ignored: reading the row back shows
// whether it still exists. Writes to temporary or attached databases are passed over, as their
// base is not "main".
void CLinhasLidas::Escrita(void* dados, int, const char* base, const char* tabela, long long rowid) {
    if (!base || qstrcmp(base, "main") != 0 || !tabela)
        return;
    auto* lidas = static_cast<CLinhasLidas*>(dados);
    // A write that commits alone (outside the connection's own transactions) is over before it
    // could be read back: not followed. Its cell then differs from the rows held, so a save that
    // finds another program's change there asks.
    if (lidas->m_Niveis.empty())
        return;
    const QString nome = QString::fromUtf8(tabela);
    for (int t = 0; t < NumTabelas; ++t)
        if (MesmaChave(nome, Definicao(static_cast<ETabela>(t)).tabela)) {
            // Noted under the innermost level, so that rolling back that savepoint drops this
            // write and keeps those of the levels around it.
            lidas->m_Niveis.back().push_back({static_cast<ETabela>(t), rowid});
            return;
        }
}
