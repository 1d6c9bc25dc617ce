/*
 * Wraps one SQLite prepared statement, from compiling its text to counting the rows it changed.
 * Prepare compiles the first statement found at an offset and reports where the next begins, so a
 * caller can walk a script and ask IsBlank whether anything is left to run. BindAll then checks
 * the number of values and passes each to BindValue, and Step or Run executes. Failures come back
 * as SQLite result codes, with a text for the user where the check is made here.
 */
#include "db/SqliteStatement.h"

#include "platform/DateTime.h"

#include <sqlite3.h>

#include <limits>

CSqliteStatement::~CSqliteStatement() {
    Finalize();
}

void CSqliteStatement::Finalize() {
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

int CSqliteStatement::Prepare(const QByteArray& sql, int offset, int* tailOffset) {
    // The handle is about to be overwritten, so the statement it holds must be released first.
    Finalize();
    const char* start = sql.constData() + offset;
    const char* tail = nullptr;
    // A text with only blanks or comments gives SQLITE_OK and a null statement, which BindAll and
    // Step both allow for.
    const int rc = sqlite3_prepare_v2(m_db, start, static_cast<int>(sql.size()) - offset, &m_stmt, &tail);
    // Counted from the start of sql, not from offset, so it can be passed straight back as the
    // next offset.
    if (tailOffset)
        *tailOffset = tail ? static_cast<int>(tail - sql.constData()) : static_cast<int>(sql.size());
    return rc;
}

int CSqliteStatement::BindAll(const QVariantList& params, QString& error) {
    if (!m_stmt)
        return params.isEmpty() ? SQLITE_OK : SQLITE_RANGE;
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != params.size()) {
        error = QStringLiteral("Número de parâmetros errado: a instrução espera %1, foram dados %2.")
                    .arg(expected)
                    .arg(params.size());
        return SQLITE_RANGE;
    }
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        const int rc = BindValue(m_stmt, i + 1, params.at(i), error);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

int CSqliteStatement::BindValue(sqlite3_stmt* stmt, int index, const QVariant& value, QString& error) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // SQLite integers are signed 64-bit, so 9223372036854775808 is refused rather than stored
        // as a negative number.
        if (v > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())) {
            error = QStringLiteral("Valor inteiro demasiado grande: %1.").arg(v);
            return SQLITE_MISMATCH;
        }
        return sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is gone when this method returns,
        // before the statement is stepped.
        return sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    default:
        break;
    }
    // A type registered at run time has no constant id for a case label, so it is compared here.
    if (value.metaType() == QMetaType::fromType<CDateTime>()) {
        const CDateTime dt = value.value<CDateTime>();
        if (dt.GetStatus() == CDateTime::null)
            return sqlite3_bind_null(stmt, index);
        if (dt.GetStatus() != CDateTime::valid) {
            error = QStringLiteral("Data inválida no parâmetro %1.").arg(index);
            return SQLITE_MISMATCH;
        }
        return sqlite3_bind_double(stmt, index, dt.GetOleDate());
    }
    error = QStringLiteral("Tipo de valor não suportado no parâmetro %1: %2.")
                .arg(index)
                .arg(QString::fromLatin1(value.metaType().name()));
    return SQLITE_MISMATCH;
}

int CSqliteStatement::Step() {
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_DONE;
}

int CSqliteStatement::Run(long long& changed) {
    changed = 0;
    // SQLite's own count keeps the value of the last INSERT, UPDATE or DELETE, so after a CREATE
    // TABLE it would still report older rows.
    const sqlite3_int64 antes = sqlite3_total_changes64(m_db);
    int rc;
    // Rows the statement returns are stepped over and dropped, since it must reach its end to take
    // full effect.
    while ((rc = Step()) == SQLITE_ROW) {
    }
    // The total moves only when rows changed; the engine's count is then this statement's own
    // rows, without those its triggers or foreign-key actions changed.
    if (rc == SQLITE_DONE && sqlite3_total_changes64(m_db) != antes)
        changed = sqlite3_changes64(m_db);
    return rc;
}

bool CSqliteStatement::IsBlank(const QByteArray& sql, int offset) {
    // sqlite3_complete-style scan: blanks, "-- ..." and "/* ... */" only.
    int i = offset;
    const int n = static_cast<int>(sql.size());
    while (i < n) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = sql.indexOf("*/", i + 2);
            if (end < 0)
                return true;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}
