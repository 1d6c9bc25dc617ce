/*
 * Reads, compares and writes table rows as lists of column and value pairs, with text, date and
 * key helpers beside them. LeLinhas reads rows in a given column order; GravaLinhasAlteradas
 * matches old rows with new ones by their leading columns and deletes, updates or inserts;
 * ActualizaColunasAlteradas narrows an update to the columns that differ. Before that update runs,
 * it asks the check that CVerificadorEscrita::Instala keeps in thread-local state for the
 * connection. Row values travel as bound parameters, while table and column names go into the
 * statement text. The current term is reached through one process-wide atomic pointer.
 */
#include "db/DbUtil.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOValue.h"
#include "platform/DateTime.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <cmath>

// The quotes are counted before the replacement, because afterwards each one would count twice:
// "d'agua d'oiro" becomes "d''agua d''oiro" and gives 2.
int QuoteSql(QString& text) {
    const int count = static_cast<int>(text.count(QLatin1Char('\'')));
    if (count > 0)
        text.replace(QLatin1Char('\''), QLatin1String("''"));
    return count;
}

QString QuotedSql(const QString& text) {
    QString copy = text;
    QuoteSql(copy);
    return copy;
}

// The brackets let a name that starts with a digit stand as an identifier. Nothing is escaped, so
// the name itself must not contain "]".
QString NomeSql(const QString& nome) {
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

namespace {

// The pointer leads into `linha` and holds only while that list lives unchanged. Null means that
// the column is absent, which differs from a column present with a NULL value.
const QVariant* ValorDaColuna(const ColunasValores& linha, const QString& coluna) {
    for (const auto& [nome, valor] : linha)
        if (nome == coluna)
            return &valor;
    return nullptr;
}

// A letter as the schema's text columns compare it (COLLATE NOCASE): the ASCII ones in one case,
// every other as it is.
char16_t DobraAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Two stored values alike: NULL only equals NULL; numbers compare by value.
bool MesmoValor(const QVariant& a, const QVariant& b) {
    const bool nulo = CADOValue::IsNull(a);
    if (nulo != CADOValue::IsNull(b))
        return false;
    // Both are NULL or neither is by now, so the values are compared only when both exist.
    return nulo || a == b;
}

// "[a]=? AND [b]=?" over the columns, their values appended to the bound ones.
QString Condicao(const ColunasValores& colunas, QVariantList& valores) {
    QStringList partes;
    for (const auto& [coluna, valor] : colunas) {
        partes << NomeSql(coluna) + QStringLiteral("=?");
        valores << valor;
    }
    return partes.join(QStringLiteral(" AND "));
}

// The check of the writing operation on this thread (CVerificadorEscrita::Instala).
thread_local CADODatabase* tl_DbVerificada = nullptr;
thread_local CVerificadorEscrita* tl_Verificador = nullptr;

} // namespace

CVerificadorEscrita* CVerificadorEscrita::Do(CADODatabase* db) {
    return db && db == tl_DbVerificada ? tl_Verificador : nullptr;
}

// The previous pair is saved in the initialiser list, before the body overwrites it. Scopes must
// therefore end in the reverse order of their start, as local objects do; a null check suspends
// the outer one for the scope.
CVerificadorEscrita::Instala::Instala(CADODatabase* db, CVerificadorEscrita* verificador)
    : m_pDbAnterior(tl_DbVerificada), m_pAnterior(tl_Verificador) {
    tl_DbVerificada = db;
    tl_Verificador = verificador;
}

CVerificadorEscrita::Instala::~Instala() {
    tl_DbVerificada = m_pDbAnterior;
    tl_Verificador = m_pAnterior;
}

// The number is useful only compared with an earlier answer from the same connection. Without a
// row the variant stays empty and the result is 0.
qint64 VersaoDados(CADODatabase* db) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("PRAGMA data_version"), QVariantList());
    QVariant versao;
    if (!rs.IsEof())
        rs.GetFieldValueByIndex(0, versao);
    return versao.toLongLong();
}

// Numbers pass through double, so an integer 3 and a real 3.0 both give "3". The number 0 gives
// the empty text, as NULL does, but a stored text "0" stays "0".
QString ValorComparavel(const QVariant& valor) {
    if (CADOValue::IsNull(valor))
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double numero = valor.toDouble();
        if (numero == 0.0)
            return QString();
        // A whole number is written as 'g' with 17 digits writes it, without its cost.
        if (std::trunc(numero) == numero && std::abs(numero) < 1e15)
            return QString::number(static_cast<qint64>(numero));
        // Seventeen significant digits tell any two different doubles apart; 0.1 gives
        // "0.10000000000000001".
        return QString::number(numero, 'g', 17);
    }
    default:
        break;
    }
    return valor.toString();
}

QString ChaveComparavel(const QVariant& valor) {
    QString texto = ValorComparavel(valor);
    for (QChar& c : texto)
        c = QChar(DobraAscii(c.unicode()));
    return texto;
}

// Gathers the differing columns in three parallel lists: the SET pieces, their bound values, and
// the old and new values for the check. With a={1}, b={2} before and a={1}, b={5} after, under the
// key k=7, the statement is "SET [b]=? WHERE [k]=?" with the values 5, 7. False means either that
// nothing differed or that the check refused.
bool ActualizaColunasAlteradas(CADODatabase* db, const QString& tabela, const ColunasValores& chave,
                               const ColunasValores& antes, const ColunasValores& depois) {
    QStringList sets;
    QVariantList valores;
    ColunasValores lidas;
    ColunasValores escritas;
    for (const auto& [coluna, valor] : depois) {
        const QVariant* anterior = ValorDaColuna(antes, coluna);
        if (anterior && MesmoValor(*anterior, valor))
            continue;
        sets << NomeSql(coluna) + QStringLiteral("=?");
        valores << valor;
        // A column that was never read is shown to the check as NULL, so both lists keep the same
        // columns in the same order.
        lidas.emplace_back(coluna, anterior ? *anterior : CADOValue::Null());
        escritas.emplace_back(coluna, valor);
    }
    if (sets.isEmpty())
        return false;
    // The check is asked before the statement runs and only when something differs, so an
    // unchanged row never reaches it.
    if (CVerificadorEscrita* verificador = CVerificadorEscrita::Do(db);
        verificador && !verificador->PodeEscrever(db, tabela, chave, lidas, escritas))
        return false;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(tabela, sets.join(QStringLiteral(", ")));
    // The key values are appended after the SET values, matching the order of the placeholders. An
    // empty key leaves out WHERE and updates the whole table.
    if (!chave.empty())
        sql += QStringLiteral(" WHERE ") + Condicao(chave, valores);
    db->Execute(sql, valores);
    // The row read is gone (another program deleted it): nothing of the change can be kept.
    if (db->GetRecordsAffected() == 0)
        db->ThrowError(AdoError::NoCurrentRecord, QStringLiteral("Impossivel Alterar. Registo não existe."),
                       QString());
    return true;
}

// Every row must hold its nChave key columns first and in the same order, as they are compared by
// position and not by name. With keys 1, 2 before and 2, 3 after, row 1 is deleted, row 2 updated
// if it differs, and row 3 inserted; a changed key is thus a delete and an insert. No transaction
// is opened here, so keeping the statements together is up to the caller.
void GravaLinhasAlteradas(CADODatabase* db, const QString& tabela, const ColunasValores& comuns,
                          size_t nChave, const std::vector<ColunasValores>& antes,
                          const std::vector<ColunasValores>& depois) {
    // The full key is the common columns followed by the row's own key columns; the rows do not
    // need to repeat the common ones.
    const auto chaveDe = [&](const ColunasValores& linha) {
        ColunasValores chave = comuns;
        chave.insert(chave.end(), linha.begin(), linha.begin() + static_cast<std::ptrdiff_t>(nChave));
        return chave;
    };
    // Takes the first row whose key columns all match, by a linear search. With nChave 0 any row
    // matches.
    const auto procura = [nChave](const std::vector<ColunasValores>& linhas,
                                  const ColunasValores& linha) -> const ColunasValores* {
        for (const ColunasValores& l : linhas) {
            bool igual = true;
            for (size_t i = 0; i < nChave && igual; ++i)
                igual = MesmoValor(l[i].second, linha[i].second);
            if (igual)
                return &l;
        }
        return nullptr;
    };
    // Deletes first: a key that moves to another row never meets itself.
    for (const ColunasValores& a : antes) {
        if (procura(depois, a))
            continue;
        QVariantList valores;
        db->Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, Condicao(chaveDe(a), valores)),
                    valores);
    }
    for (const ColunasValores& d : depois) {
        if (const ColunasValores* a = procura(antes, d)) {
            // The key columns compared equal, so they are never among the columns written. The
            // answer is not used: a row that the check refuses stays as it is and the loop goes
            // on.
            ActualizaColunasAlteradas(db, tabela, chaveDe(d), *a, d);
            continue;
        }
        QStringList colunas;
        QVariantList valores;
        // The common columns come first, then the row's own; a column held by both would be named
        // twice in the INSERT.
        for (const ColunasValores* parte : {&comuns, &d})
            for (const auto& [coluna, valor] : *parte) {
                colunas << NomeSql(coluna);
                valores << valor;
            }
        db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabela, colunas.join(QStringLiteral(", ")), SqlPlaceholders(colunas.size())),
                    valores);
    }
}

// Each row carries its columns in the order of `colunas`. When the rows go on to
// GravaLinhasAlteradas, the key columns must therefore be asked for first.
std::vector<ColunasValores> LeLinhas(CADODatabase* db, const QString& tabela, const QStringList& colunas,
                                     const ColunasValores& onde, const QString& ordem) {
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << NomeSql(c);
    QVariantList valores;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(nomes.join(QStringLiteral(", ")), tabela);
    if (!onde.empty())
        sql += QStringLiteral(" WHERE ") + Condicao(onde, valores);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + NomeSql(ordem);
    CADORecordset rs(db);
    rs.Open(sql, valores);
    std::vector<ColunasValores> linhas;
    for (; !rs.IsEof(); rs.MoveNext()) {
        ColunasValores linha;
        for (int i = 0; i < colunas.size(); ++i) {
            QVariant valor;
            // Fields are read by position, which works because the SELECT list was built from
            // `colunas` in the same order.
            rs.GetFieldValueByIndex(i, valor);
            linha.emplace_back(colunas.at(i), valor);
        }
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

namespace {

// Table and column names reach statements as text; only plain identifiers pass.
bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

// The lengths can be compared first because folding replaces one UTF-16 unit with one other and
// never changes the length.
bool MesmaChave(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (DobraAscii(a[i].unicode()) != DobraAscii(b[i].unicode()))
            return false;
    }
    return true;
}

QString SqlPlaceholders(qsizetype count) {
    QString texto;
    for (qsizetype i = 0; i < count; ++i)
        texto += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return texto;
}

// With the stored values 0, 1, 2, 5 the walk skips 0, moves n to 2 and then 3, stops at 5 and
// gives 3.
int GetFirstFreeNumber(CADODatabase* db, const QString& table, const QString& column) {
    // The names are refused before any statement is built, since they enter it without brackets or
    // binding.
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column))
        throw CADOException(static_cast<int>(AdoError::InvalidArgument),
                            QStringLiteral("Nome de tabela ou coluna inválido: %1.%2").arg(table, column));
    CADORecordset rs(db);
    // GROUP BY gives each value once and ORDER BY sorts them; the walk needs the ascending order
    // to take the first gap for the lowest one.
    rs.Open(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 ORDER BY %1 ").arg(column, table),
            CADORecordset::openQuery);
    int n = 1;
    while (!rs.IsEof()) {
        int value = 0;
        if (!rs.GetFieldValueInt(column, value))
            break;
        // Numbers below 1 are never handed out, so they do not hold a place.
        if (value >= 1) {
            if (value > n)
                break;
            n = value + 1;
        }
        rs.MoveNext();
    }
    rs.Close();
    return n;
}

// Characters are replaced one for one, so the length stays, but different texts can meet: "a/b"
// and "a:b" both give "a_b".
QString MakeValidFileName(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case '<':
        case '>':
        case ':':
        case '|':
        case '?':
        case '*':
        case '/':
        case '\\':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return result;
}

// Each turn drops the leading blanks, takes one character and cuts up to the next space or tab.
// Runs of blanks therefore add no initials, and an empty or blank name gives an empty text.
QString GetInitials(const QString& name) {
    auto isBlank = [](QChar c) { return c.isSpace(); };
    QString rest = name.toUpper();
    while (!rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
    QString result;
    while (!rest.isEmpty()) {
        int start = 0;
        while (start < rest.size() && isBlank(rest[start]))
            ++start;
        rest = rest.mid(start);
        if (rest.isEmpty())
            break;
        result += rest.front();
        int gap = -1;
        for (int i = 0; i < rest.size(); ++i) {
            if (rest[i] == QLatin1Char(' ') || rest[i] == QLatin1Char('\t')) {
                gap = i;
                break;
            }
        }
        rest = gap < 0 ? QString() : rest.mid(gap + 1);
    }
    return result;
}

namespace {

// The first format that fits wins, so the order of the list decides how an ambiguous text is read.
// A date without a time becomes midnight; `out` is written only on success.
bool TryFormats(const QString& text, const QStringList& formats, QDateTime& out) {
    for (const QString& f : formats) {
        QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid()) {
            out = dt;
            return true;
        }
        const QDate d = QDate::fromString(text, f);
        if (d.isValid()) {
            out = QDateTime(d, QTime(0, 0));
            return true;
        }
    }
    return false;
}

} // namespace

bool StringToDate(const QString& input, CDateTime& date) {
    // Runs of white space become one blank, so that "5/3/2024   14:30" fits the formats, which
    // have a single blank.
    const QString text = input.simplified();
    if (text.isEmpty())
        return false;

    // A time alone is a time of the zero day, as the automation date reads it.
    for (const char* f : {"H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid()) {
            date = CDateTime(1899, 12, 30, t.hour(), t.minute(), t.second());
            return date.IsValid();
        }
    }

    QStringList formats;
    // Day-first forms stand ahead of the system locale's own, so 5/3/2024 is 5 March even where
    // the system puts the month first.
    const QStringList dates{QStringLiteral("d/M/yyyy"), QStringLiteral("d-M-yyyy"),
                            QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-M-d"),
                            QStringLiteral("yyyy/M/d"), QStringLiteral("d/M/yy")};
    for (const QString& d : dates) {
        formats << d << d + QStringLiteral(" H:mm") << d + QStringLiteral(" H:mm:ss");
    }
    formats << QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    const QLocale pt(QLocale::Portuguese, QLocale::Portugal);
    const QLocale system = QLocale::system();
    for (const QLocale& l : {pt, system}) {
        formats << l.dateTimeFormat(QLocale::ShortFormat) << l.dateTimeFormat(QLocale::LongFormat)
                << l.dateFormat(QLocale::ShortFormat) << l.dateFormat(QLocale::LongFormat);
    }

    QDateTime dt;
    if (!TryFormats(text, formats, dt)) {
        // Names of months and days in the locales' own words.
        bool found = false;
        for (const QLocale& l : {pt, system}) {
            for (auto fmt : {QLocale::LongFormat, QLocale::ShortFormat}) {
                const QDate d = l.toDate(text, fmt);
                if (d.isValid()) {
                    dt = QDateTime(d, QTime(0, 0));
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        if (!found)
            return false;
    }
    // Two-digit years read as the automation conversion does: 30-99 are 19xx, 00-29 20xx.
    QDate d = dt.date();
    // Qt reads a "yy" year as 19xx. "05/03/24" gives 1924, which the text does not contain, so it
    // becomes 2024; "05/03/45" stays 1945, and "05/03/1924" stays 1924 because the year is written
    // in full.
    if (d.year() >= 1900 && d.year() < 2000 && !text.contains(QString::number(d.year())) && d.year() < 1930)
        d = d.addYears(100);
    const QTime t = dt.time();
    CDateTime value(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    if (!value.IsValid())
        return false;
    date = value;
    return true;
}

// The lists are appended to, not cleared. With a tab as separator, "a\tb\nc\td" adds a, c to the
// left and b, d to the right and gives 2; a text without a tab gives 0 and leaves both lists
// alone.
int SplitColumns(const QString& text, QChar separator, QStringList& left, QStringList& right) {
    if (text.isEmpty() || !text.contains(QLatin1Char('\t')))
        return 0;
    QString rest = text;
    int passes = 0;
    while (rest.contains(QLatin1Char('\t'))) {
        const int sep = static_cast<int>(rest.indexOf(separator));
        if (sep < 0)
            break; // only a tab and no separator left: nothing more to split
        left << rest.left(sep);
        rest = rest.mid(sep + 1);
        const int lf = static_cast<int>(rest.indexOf(QLatin1Char('\n')));
        if (lf < 0) {
            right << rest;
            rest.clear();
        } else {
            right << rest.left(lf);
            rest = rest.mid(lf + 1);
        }
        ++passes;
    }
    return passes;
}

QString GetDataSource(const QString& connectionString) {
    const int at = static_cast<int>(connectionString.indexOf(QLatin1String("Data Source")));
    if (at < 0)
        return QString();
    // The 11 is the length of "Data Source". From "Data Source= dados.mdb;Mode=Read" this leaves
    // "= dados.mdb;Mode=Read"; the steps below drop the "=" and the blank, then cut at ";",
    // leaving "dados.mdb".
    QString kept = connectionString.mid(at + 11);
    const int eq = static_cast<int>(kept.indexOf(QLatin1Char('=')));
    if (eq >= 0) {
        kept = kept.mid(eq + 1);
        int i = 0;
        while (i < kept.size() && kept[i].isSpace())
            ++i;
        kept = kept.mid(i);
    }
    const int semi = static_cast<int>(kept.indexOf(QLatin1Char(';')));
    return semi < 0 ? QString() : kept.left(semi);
}

namespace {
// Holds a borrowed pointer that is never deleted here. The atomic makes the exchange of the
// pointer whole between threads but does not keep the object alive, so its owner must register
// null before destroying it.
std::atomic<CCurrentEpocaSource*> g_currentEpocaSource{nullptr};
}

void CCurrentEpocaSource::Register(CCurrentEpocaSource* source) {
    g_currentEpocaSource.store(source);
}

CCurrentEpocaSource* CCurrentEpocaSource::Registered() {
    return g_currentEpocaSource.load();
}

TEpoca* GetCurrentEpoca() {
    CCurrentEpocaSource* source = CCurrentEpocaSource::Registered();
    return source ? source->GetCurrentEpoca() : nullptr;
}

double GetCreditosNoite() {
    // The pointer is loaded once, so the null test and the calls concern the same source even if
    // another is registered meanwhile.
    CCurrentEpocaSource* source = CCurrentEpocaSource::Registered();
    return source && source->GetCurrentEpoca() ? source->GetCreditosNoite() : 0.0;
}

int GetInicioNoite() {
    CCurrentEpocaSource* source = CCurrentEpocaSource::Registered();
    return source && source->GetCurrentEpoca() ? source->GetInicioNoite() : -1;
}
