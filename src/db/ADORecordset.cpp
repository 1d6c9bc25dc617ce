/*
 * Runs one SQL statement on SQLite and copies its result into a row-major list of variants, over
 * which a cursor then moves. Both Open overloads, Execute and Requery close the old snapshot and
 * end in OpenStatement, which prepares, binds, describes the columns and has ReadRows step the
 * statement to its end. The declared column types must be known before that loop, because they
 * steer how a cell is converted; columns without a usable one get their type afterwards. Field
 * reads go through Cell, which checks state, column and position before CADOValue converts.
 * Failures while opening or reading a field are recorded and thrown, whereas a refused mode or
 * move just returns false.
 */
#include "db/ADORecordset.h"

#include "db/ADOCommand.h"
#include "db/ADOValue.h"
#include "db/SqliteStatement.h"
#include "platform/TrcLogger.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The test is a case-sensitive substring match, so both sides must be upper case; "VARCHAR" and
// "NCHAR" both answer to "CHAR".
bool Contains(const QByteArray& upper, const char* word) {
    return upper.contains(word);
}

QVariant NullValue() {
    return CADOValue::Null();
}

bool IsNullValue(const QVariant& v) {
    return CADOValue::IsNull(v);
}

// Picks the narrowest of two types by value: 2147483647 stays an int, 2147483648 becomes a
// qlonglong. TypeOfValue relies on that difference to tell adInteger from adBigInt.
QVariant IntegerValue(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(v));
    return QVariant(static_cast<qlonglong>(v));
}

// SQLite lets a column hold values of another kind than it declares, so the declared type is only
// a preference. When the stored kind does not suit it, the first switch is left by break and the
// second keeps the value as it is stored.
QVariant ConvertValue(sqlite3_stmt* stmt, int col, short type) {
    // The storage class has to be read before sqlite3_column_text is called, since that call may
    // convert the value in place and the reported type is undefined afterwards.
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_NULL)
        return NullValue();
    if (storage == SQLITE_BLOB) {
        // Bytes stay bytes whatever the column declares. The pointer is valid only until the
        // statement moves on, so QByteArray copies the data; a zero-length blob gives a null
        // pointer with size 0, which becomes an empty array.
        const void* data = sqlite3_column_blob(stmt, col);
        const int size = sqlite3_column_bytes(stmt, col);
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    // The text call comes before the byte count, so that the count measures the UTF-8 form; for a
    // stored number that form exists only once the call has made it.
    auto text = [&]() {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt, col));
    };
    switch (type) {
    // Every number but zero is true, so 1 and -1 read alike. Text in a yes/no column is passed on
    // as text, not interpreted.
    case adBoolean:
        if (numeric)
            return QVariant(sqlite3_column_double(stmt, col) != 0.0);
        return QVariant(text());
    // A number is taken as a day number: 2.5 is noon on 1 January 1900. Text is tried as a date,
    // and what cannot be parsed is kept as text so that the value is not lost.
    case adDate:
        if (numeric)
            return QVariant::fromValue(CDateTime(sqlite3_column_double(stmt, col)));
        {
            const QString t = text();
            CDateTime dt;
            if (CADOValue::ParseDateText(t, dt))
                return QVariant::fromValue(dt);
            return QVariant(t);
        }
    // The declared width is not enforced: 200 in a BYTE column is held as a short, while 40000
    // does not fit and goes on as an int.
    case adSmallInt:
    case adTinyInt:
    case adUnsignedTinyInt:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
            if (v >= std::numeric_limits<short>::min() && v <= std::numeric_limits<short>::max())
                return QVariant::fromValue(static_cast<short>(v));
            return IntegerValue(v);
        }
        break;
    case adInteger:
    case adBigInt:
        if (storage == SQLITE_INTEGER)
            return IntegerValue(sqlite3_column_int64(stmt, col));
        break;
    // Whole numbers are widened too, so a 3 stored as an integer in a NUMERIC column reads as 3.0
    // and the column holds one numeric type.
    case adDouble:
    case adSingle:
    case adCurrency:
    case adNumeric:
        if (numeric)
            return QVariant(sqlite3_column_double(stmt, col));
        break;
    case adVarWChar:
    case adLongVarWChar:
        return QVariant(text());
    default:
        break;
    }
    // Reached for columns without a known type and for values that do not suit theirs. NULL and
    // blobs have already returned, so the default can only be text.
    switch (storage) {
    case SQLITE_INTEGER:
        return IntegerValue(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    default:
        return QVariant(text());
    }
}

// Gives a column its type from a converted value. CDateTime is compared outside the switch because
// a custom metatype has no constant id to use as a case label; a null value ends as adEmpty.
short TypeOfValue(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Short:
        return adSmallInt;
    case QMetaType::Int:
        return adInteger;
    case QMetaType::LongLong:
        return adBigInt;
    case QMetaType::Double:
        return adDouble;
    case QMetaType::Bool:
        return adBoolean;
    case QMetaType::QString:
        return adVarWChar;
    case QMetaType::QByteArray:
        return adLongVarBinary;
    default:
        return v.metaType() == QMetaType::fromType<CDateTime>() ? adDate : adEmpty;
    }
}

// Text counts UTF-16 units and blobs count bytes; the rest have fixed sizes. A single is held as a
// double, so only the column type can tell that it counts 4 and not 8.
long long ValueSize(const QVariant& v, short type) {
    if (IsNullValue(v))
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Bool:
        return 2;
    case QMetaType::Int:
        return 4;
    case QMetaType::QString:
        return v.toString().size();
    case QMetaType::QByteArray:
        return v.toByteArray().size();
    default:
        return type == adSingle ? 4 : 8;
    }
}

} // namespace

// The order of the tests decides the result, because they look for substrings: "LONGTEXT" must be
// tried before "TEXT", and "BIGINT", "SMALLINT" and "TINYINT" before "INT", or the wider test
// would claim them. A null or unknown declaration gives adEmpty with size 0.
short CADORecordset::TypeFromDeclared(const char* declared, long long* definedSize) {
    long long size = 0;
    short type = adEmpty;
    const QByteArray upper = QByteArray(declared ? declared : "").trimmed().toUpper();
    // "TEXT(50)": the length in brackets is the defined size.
    long long length = -1;
    const qsizetype open = upper.indexOf('(');
    if (open >= 0) {
        bool ok = false;
        const qsizetype close = upper.indexOf(')', open);
        // Only the part before the first comma counts, so "DECIMAL(10,2)" yields 10, which just
        // the text and blob branches use. Without a closing bracket the rest of the string is
        // taken: "TEXT(50" still gives 50.
        const QByteArray inner = upper.mid(open + 1, close > open ? close - open - 1 : -1);
        const long long n = inner.split(',').value(0).trimmed().toLongLong(&ok);
        // An empty, zero, negative or non-numeric length leaves -1, which selects the default size
        // below.
        if (ok && n > 0)
            length = n;
    }
    // What follows the bracket is ignored, so "INT(10) UNSIGNED" is matched as "INT".
    const QByteArray base = open >= 0 ? upper.left(open).trimmed() : upper;
    if (base.isEmpty()) {
        type = adEmpty;
    } else if (Contains(base, "BOOL") || base == "YESNO" || base == "BIT" || base == "LOGICAL") {
        type = adBoolean;
        size = 2;
    } else if (Contains(base, "DATE") || Contains(base, "TIME")) {
        type = adDate;
        size = 8;
    } else if (Contains(base, "MEMO") || Contains(base, "LONGTEXT") || Contains(base, "CLOB") ||
               Contains(base, "LONGCHAR")) {
        type = adLongVarWChar;
        size = kAdoMemoSize;
    } else if (Contains(base, "CHAR") || Contains(base, "TEXT") || Contains(base, "STRING")) {
        type = adVarWChar;
        size = length > 0 ? length : kAdoDefaultTextSize;
    } else if (Contains(base, "BLOB") || Contains(base, "BINARY")) {
        type = adLongVarBinary;
        size = length > 0 ? length : std::numeric_limits<int>::max();
    } else if (Contains(base, "BIGINT") || Contains(base, "INT64")) {
        type = adBigInt;
        size = 8;
    } else if (base == "SHORT" || Contains(base, "SMALLINT") || base == "INTEGER2") {
        type = adSmallInt;
        size = 2;
    } else if (base == "BYTE" || Contains(base, "TINYINT")) {
        type = adUnsignedTinyInt;
        size = 1;
    } else if (Contains(base, "INT") || base == "LONG" || base == "COUNTER" || base == "AUTOINCREMENT") {
        type = adInteger;
        size = 4;
    } else if (base == "SINGLE") {
        type = adSingle;
        size = 4;
    } else if (Contains(base, "CURRENCY") || Contains(base, "MONEY")) {
        type = adCurrency;
        size = 8;
    } else if (Contains(base, "DOUB") || Contains(base, "REAL") || Contains(base, "FLOA") ||
               Contains(base, "NUMERIC") || Contains(base, "DECIMAL")) {
        type = adDouble;
        size = 8;
    } else {
        type = adEmpty;
    }
    if (definedSize)
        *definedSize = size;
    return type;
}

// The connection is taken once, here, and its ownership is shared. A null database is accepted;
// opening a statement then raises NoConnection.
CADORecordset::CADORecordset(CADODatabase* db)
    : m_pDatabase(db), m_pConnection(db ? db->GetConnection() : nullptr) {}

CADORecordset::~CADORecordset() {
    Close();
}

// This also turns false when the connection loses its handle. Moves and field reads look at the
// snapshot alone, so rows already read remain readable then.
bool CADORecordset::IsOpen() const {
    return m_bOpen && m_pConnection && m_pConnection->handle;
}

// The query, its values, the connection and the last error are kept, which is what lets an Open
// with an empty source run the stored query again.
void CADORecordset::Close() {
    m_bOpen = false;
    m_columns.clear();
    m_cells.clear();
    m_nRows = 0;
    m_nPos = 0;
}

// The exception carries the plain description, while the stored and logged text prefers the
// engine's own message when there is one. It also quotes m_strQuery, so the failing query must be
// stored before this is called.
void CADORecordset::ThrowError(std::uint32_t code, const QString& description, const QString& source,
                               const QString& motor) {
    m_dwLastError = code;
    m_strLastError =
        QStringLiteral("Query = ") + m_strQuery + QLatin1Char('\n') +
        CADODatabase::FormatDiagnostic("CADORecordset", code, source, motor.isEmpty() ? description : motor);
    CTrcLogger::Log(2, "CADORecordset: %s", m_strLastError.toUtf8().constData());
    throw CADOException(static_cast<int>(code), description);
}

// Call this before the connection is used again, because SQLite keeps only the error of the latest
// call.
void CADORecordset::ThrowEngineError(sqlite3* db) {
    const CADODatabase::SErroMotor erro = CADODatabase::ErroMotor(db, SQLITE_ERROR);
    ThrowError(erro.codigo, erro.texto, QStringLiteral("SQLite"), erro.motor);
}

// A new source drops the stored values, since they belonged to the old query; an empty source
// keeps both. The recordset is closed even when the mode is refused.
bool CADORecordset::Open(const QString& source, cursorOpenMode mode) {
    Close();
    if (!source.isEmpty()) {
        m_strQuery = source;
        m_params.clear();
    }
    if (mode < openUnknown || mode > openQueryPessimistic)
        return false;
    // A bare name is a table (or a saved query, a view) to read whole.
    static const QRegularExpression bareName(QStringLiteral("^\\s*(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w]+)\\s*$"));
    // Matches one word, or one name in brackets or double quotes. The lone word SELECT is left for
    // the engine to reject, unless the mode says that a table or stored query is meant.
    const auto m = bareName.match(m_strQuery);
    if (m.hasMatch() && (mode == openTable || mode == openStoredProc ||
                         m.captured(1).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)) {
        QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        // Inner quotes are doubled so that they stay part of the name: [a"b] becomes SELECT * FROM
        // "a""b". The expanded text replaces the stored query, so reopening it does not match the
        // pattern again.
        m_strQuery =
            QStringLiteral("SELECT * FROM \"%1\"").arg(name.replace(QLatin1Char('"'), QLatin1String("\"\"")));
    }
    // Without stored values binding is skipped, and SQLite reads an unbound marker as NULL.
    return OpenStatement(m_params.isEmpty() ? nullptr : &m_params);
}

// Unlike the other overload, this one does not expand a bare table name, and it runs the binding
// step even for an empty list.
bool CADORecordset::Open(const QString& source, const QVariantList& params, cursorOpenMode mode) {
    Close();
    if (mode < openUnknown || mode > openQueryPessimistic)
        return false;
    if (!source.isEmpty())
        m_strQuery = source;
    m_params = params;
    return OpenStatement(&m_params);
}

// The command is used only during this call and no pointer to it is kept. A null command returns
// false with the recordset already closed.
bool CADORecordset::Execute(CADOCommand* command) {
    Close();
    if (!command)
        return false;
    m_strQuery = command->GetStatementText();
    m_params.clear();
    return OpenStatement(nullptr, command);
}

// The snapshot must be closed on entry, because ReadRows appends to the cells and the row count.
// When a command is given, it does the binding and params is not looked at.
bool CADORecordset::OpenStatement(const QVariantList* params, CADOCommand* command) {
    // Leading blanks are dropped so that the stored query reads as it ran.
    qsizetype lead = 0;
    while (lead < m_strQuery.size() && m_strQuery.at(lead).isSpace())
        ++lead;
    if (lead > 0)
        m_strQuery.remove(0, lead);

    sqlite3* db = m_pConnection ? m_pConnection->handle : nullptr;
    if (!db)
        ThrowError(AdoError::NoConnection, QStringLiteral("A base de dados não está aberta."), QString());
    CADODatabase::VerificaLivre(db);
    // The tail that Prepare reports is an offset into these bytes, so the same buffer serves for
    // both blank checks.
    const QByteArray utf8 = m_strQuery.toUtf8();
    // SQLite prepares blank text without an error but yields no statement, so this case has to be
    // caught beforehand.
    if (CSqliteStatement::IsBlank(utf8, 0))
        ThrowError(AdoError::InvalidArgument, QStringLiteral("Consulta SQL vazia."), QString());

    CSqliteStatement stmt(db);
    int tail = 0;
    int rc = stmt.Prepare(utf8, 0, &tail);
    if (rc != SQLITE_OK)
        ThrowEngineError(db);
    // Preparing stops after the first statement. "SELECT 1;" leaves a blank tail and passes, while
    // "SELECT 1; SELECT 2" leaves the second one and is refused before anything runs.
    if (!CSqliteStatement::IsBlank(utf8, tail))
        ThrowError(AdoError::InvalidArgument, QStringLiteral("A consulta tem mais do que uma instrução."),
                   QString());
    if (params || command) {
        QString bindError;
        rc = command ? command->Bind(stmt.Handle(), bindError) : stmt.BindAll(*params, bindError);
        if (rc != SQLITE_OK)
            ThrowError(static_cast<std::uint32_t>(rc), bindError, QString());
    }

    sqlite3_stmt* h = stmt.Handle();
    // A statement that returns no columns, such as a plain UPDATE, still runs in ReadRows and
    // leaves an open recordset with no fields and no rows.
    const int count = sqlite3_column_count(h);
    m_columns.resize(count);
    for (int i = 0; i < count; ++i) {
        Column& c = m_columns[i];
        c.name = QString::fromUtf8(sqlite3_column_name(h, i));
        // SQLite returns null here for an expression, which gives adEmpty; ReadRows then settles
        // the type from the values.
        const char* decl = sqlite3_column_decltype(h, i);
        c.declared = decl != nullptr;
        c.type = TypeFromDeclared(decl, &c.definedSize);
    }
    ReadRows(h);
    m_nPos = 0;
    // Set last, so that an error thrown while reading leaves the recordset closed.
    m_bOpen = true;
    return true;
}

void CADORecordset::ReadRows(sqlite3_stmt* h) {
    const int count = static_cast<int>(m_columns.size());
    int rc;
    while ((rc = sqlite3_step(h)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i)
            m_cells.push_back(ConvertValue(h, i, m_columns[i].type));
        // The row is counted once all its cells are in. The callback therefore runs between
        // complete rows, while m_bOpen is still false.
        ++m_nRows;
        if (m_AvisoLinha)
            m_AvisoLinha();
    }
    // The loop ended on an error, so the rows read so far are dropped rather than shown as a full
    // result. Close touches only this object's members, which leaves the connection's error in
    // place for the next call.
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(h);
        Close();
        ThrowEngineError(db);
    }
    // Columns of expressions take the type of their first non-null value.
    for (int i = 0; i < count; ++i) {
        Column& c = m_columns[i];
        // A declared type that TypeFromDeclared does not know is treated like an expression and
        // takes its type from the values.
        if (c.declared && c.type != adEmpty)
            continue;
        for (long long r = 0; r < m_nRows; ++r) {
            // Row r, column i sits at r * count + i: with 3 columns, row 2 and column 1 is cell 7.
            const QVariant& v = m_cells[static_cast<size_t>(r * count + i)];
            if (!IsNullValue(v)) {
                c.type = TypeOfValue(v);
                // One text's length says nothing about the others, so text gets the default size,
                // while other types take the size of this first value. A column with only nulls
                // keeps adEmpty.
                c.definedSize = c.type == adVarWChar ? kAdoDefaultTextSize : ValueSize(v, c.type);
                break;
            }
        }
    }
}

// An empty result is at both ends at once, so this and IsEof are both true.
bool CADORecordset::IsBof() const {
    return m_nRows == 0 || m_nPos < 0;
}
bool CADORecordset::IsEof() const {
    return m_nRows == 0 || m_nPos >= m_nRows;
}

void CADORecordset::MoveFirst() {
    m_nPos = 0;
}
void CADORecordset::MoveLast() {
    m_nPos = m_nRows > 0 ? m_nRows - 1 : 0;
}

// The cursor stops one past the last row, so further calls change nothing and one MovePrevious
// returns to the last row.
void CADORecordset::MoveNext() {
    if (m_nPos < m_nRows)
        ++m_nPos;
}

// The cursor stops at -1, one before the first row. An empty result is put back to 0, its only
// resting position.
void CADORecordset::MovePrevious() {
    if (m_nPos >= 0)
        --m_nPos;
    if (m_nRows == 0)
        m_nPos = 0;
}

long long CADORecordset::GetAbsolutePosition() const {
    if (!m_bOpen)
        return positionUnknown;
    // Both end tests hold for an empty result, which is reported as positionEOF.
    if (IsBof())
        return m_nRows == 0 ? positionEOF : positionBOF;
    if (IsEof())
        return positionEOF;
    return m_nPos + 1;
}

bool CADORecordset::SetAbsolutePosition(long long position) {
    // Close sets the row count to 0, so a closed recordset refuses every position without a test
    // of its own.
    if (position < 1 || position > m_nRows)
        return false;
    m_nPos = position - 1;
    return true;
}

long long CADORecordset::GetRecordCount() const {
    return m_nRows;
}

bool CADORecordset::SetBookmark(long long bookmark) {
    // Both outside positions, -1 and m_nRows, are accepted, so a bookmark saved at BOF or EOF can
    // be restored on the same snapshot.
    if (!m_bOpen || bookmark < -1 || bookmark > m_nRows)
        return false;
    m_nPos = bookmark;
    return true;
}

// The old rows go before the new read starts, so a failure raises and leaves the recordset closed.
// On success the cursor is on the first row, not where it was.
bool CADORecordset::Requery() {
    if (!m_bOpen)
        return false;
    const QVariantList params = m_params;
    Close();
    return OpenStatement(params.isEmpty() ? nullptr : &params);
}

bool CADORecordset::Clone(CADORecordset& other) const {
    // Cloning onto itself is refused because closing other would discard the very rows to be
    // copied.
    if (!m_bOpen || &other == this)
        return false;
    other.Close();
    other.m_pDatabase = m_pDatabase;
    other.m_pConnection = m_pConnection;
    other.m_strQuery = m_strQuery;
    other.m_params = m_params;
    other.m_columns = m_columns;
    other.m_cells = m_cells;
    other.m_nRows = m_nRows;
    other.m_nPos = 0;
    other.m_bOpen = true;
    return true;
}

// Rows (1, "a") and (2, "b") give "1", tab, "a", return, "2", tab, "b", return. The cursor
// advances with the output: with numRows 2 on five rows it stops on the third, where a second call
// continues.
QString CADORecordset::GetString(const QString& columnSep, const QString& rowSep, long numRows) {
    const QString colSep = columnSep.isEmpty() ? QStringLiteral("\t") : columnSep;
    const QString endRow = rowSep.isEmpty() ? QStringLiteral("\r") : rowSep;
    QString out;
    if (!m_bOpen)
        return out;
    // Before the first row the index would be negative, so reading starts at row 0.
    if (m_nPos < 0)
        m_nPos = 0;
    const int count = GetFieldCount();
    for (long done = 0; m_nPos < m_nRows && (numRows <= 0 || done < numRows); ++done, ++m_nPos) {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out += colSep;
            QString text;
            CADOValue::ToText(m_cells[static_cast<size_t>(m_nPos * count + i)], text, QString(),
                              m_columns[static_cast<size_t>(i)].type);
            out += text;
        }
        out += endRow;
    }
    return out;
}

int CADORecordset::GetFieldCount() const {
    return static_cast<int>(m_columns.size());
}

// When a join yields the same column name twice, the leftmost one is found; the other is reachable
// only by index.
int CADORecordset::GetFieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The caller must have checked index and info. Resetting the whole struct first is what makes the
// value size 0 when there is no current row.
void CADORecordset::FillInfo(int index, CADOColumnInfo* info) const {
    *info = CADOColumnInfo();
    const Column& c = m_columns[static_cast<size_t>(index)];
    info->m_strName = c.name;
    info->m_nType = c.type;
    info->m_lDefinedSize = c.definedSize;
    info->m_lAttributes = adFldIsNullable | adFldMayBeNull | adFldUpdatable |
                          (c.type == adLongVarWChar || c.type == adLongVarBinary ? adFldLong : 0);
    if (!IsBof() && !IsEof()) {
        const QVariant& v = m_cells[static_cast<size_t>(m_nPos * GetFieldCount() + index)];
        info->m_lSize = ValueSize(v, c.type);
    }
}

// A missing name gives false here and raises nothing, unlike the typed reads.
bool CADORecordset::GetFieldInfo(const QString& name, CADOColumnInfo* info) const {
    const int index = GetFieldIndex(name);
    return index >= 0 && GetFieldInfo(index, info);
}

bool CADORecordset::GetFieldInfo(int index, CADOColumnInfo* info) const {
    if (!info || index < 0 || index >= GetFieldCount())
        return false;
    FillInfo(index, info);
    return true;
}

// The closed state is tested first, because a closed recordset has no columns and would otherwise
// report a missing column.
int CADORecordset::RequireIndex(const QString& name) {
    if (!m_bOpen)
        ThrowError(AdoError::ObjectClosed, QStringLiteral("O conjunto de registos está fechado."), QString());
    const int index = GetFieldIndex(name);
    if (index < 0)
        ThrowError(AdoError::ItemNotFound, QStringLiteral("Coluna inexistente: %1").arg(name), QString());
    return index;
}

// The reference points into the snapshot, so it must not be kept across a Close or a new Open.
const QVariant& CADORecordset::Cell(int index) {
    if (!m_bOpen)
        ThrowError(AdoError::ObjectClosed, QStringLiteral("O conjunto de registos está fechado."), QString());
    if (index < 0 || index >= GetFieldCount())
        ThrowError(AdoError::ItemNotFound, QStringLiteral("Coluna inexistente: índice %1").arg(index),
                   QString());
    if (IsBof() || IsEof())
        ThrowError(AdoError::NoCurrentRecord,
                   QStringLiteral("Não há registo actual: início ou fim do conjunto de registos."),
                   QString());
    return m_cells[static_cast<size_t>(m_nPos * GetFieldCount() + index)];
}

// --- typed reads -------------------------------------------------------------------------
// A failed conversion leaves the out value as it was and answers false.

bool CADORecordset::GetFieldValueInt(const QString& name, int& value) {
    // In the by-name reads RequireIndex raises for a closed recordset or an unknown name; Cell
    // then raises when there is no current row.
    return GetFieldValueInt(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueInt(int index, int& value) {
    return CADOValue::ToInt(Cell(index), value);
}

bool CADORecordset::GetFieldValueLong(const QString& name, long& value) {
    return GetFieldValueLong(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueLong(int index, long& value) {
    return CADOValue::ToLong(Cell(index), value);
}

bool CADORecordset::GetFieldValueDouble(const QString& name, double& value) {
    return GetFieldValueDouble(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueDouble(int index, double& value) {
    return CADOValue::ToDouble(Cell(index), value);
}

bool CADORecordset::GetFieldValueString(const QString& name, QString& value, const QString& dateFormat) {
    return GetFieldValueString(RequireIndex(name), value, dateFormat);
}
bool CADORecordset::GetFieldValueString(int index, QString& value, const QString& dateFormat) {
    // Cell must come first, since it also checks the index that the next line uses on m_columns
    // without a check.
    const QVariant& v = Cell(index);
    return CADOValue::ToText(v, value, dateFormat, m_columns[static_cast<size_t>(index)].type);
}

bool CADORecordset::GetFieldValueDate(const QString& name, CDateTime& value) {
    return GetFieldValueDate(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueDate(int index, CDateTime& value) {
    return CADOValue::ToDate(Cell(index), value);
}

bool CADORecordset::GetFieldValueBool(const QString& name, bool& value) {
    return GetFieldValueBool(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueBool(int index, bool& value) {
    return CADOValue::ToBool(Cell(index), value);
}

bool CADORecordset::GetFieldValue(const QString& name, QVariant& value) {
    return GetFieldValueByIndex(RequireIndex(name), value);
}
bool CADORecordset::GetFieldValueByIndex(int index, QVariant& value) {
    // The assignment happens only after Cell has passed its checks, so an exception leaves value
    // untouched. No conversion takes place, so false is never returned.
    value = Cell(index);
    return true;
}

bool CADORecordset::IsFieldNull(const QString& name) {
    return IsFieldNull(RequireIndex(name));
}
// A current row is still required: at BOF or EOF this raises rather than answering true.
bool CADORecordset::IsFieldNull(int index) {
    return CADOValue::IsNull(Cell(index));
}
