/*
 * Runs a single SQL statement on the database's SQLite handle, with ADO-style parameters. The
 * AddParameter calls collect values; Execute turns the command text into SQL, prepares it, binds
 * the values and runs it. The prepared statement is kept and reused while the handle and the text
 * stay the same, so a command repeated in a loop is compiled once. A run does not clear the
 * parameters, so they serve the next Execute too. Errors found here are stored and logged before a
 * CADOException is thrown.
 */
#include "db/ADOCommand.h"

#include "db/SqliteStatement.h"
#include "platform/TrcLogger.h"

#include <sqlite3.h>

#include <memory>

CADOCommand::CADOCommand(CADODatabase* db, const QString& commandText, int commandType)
    : m_pDatabase(db), m_nCommandType(commandType), m_strCommandText(commandText) {}

// Does not return: Execute relies on the throw to stop before it uses a null handle or a statement
// that failed to prepare. A non-empty motor replaces the description in the stored and logged
// text, while the exception carries the description in either case.
void CADOCommand::ThrowError(std::uint32_t code, const QString& description, const QString& source,
                             const QString& motor) {
    m_dwLastError = code;
    m_strLastError =
        CADODatabase::FormatDiagnostic("CADOCommand", code, source, motor.isEmpty() ? description : motor);
    CTrcLogger::Log(2, "CADOCommand: %s", m_strLastError.toUtf8().constData());
    throw CADOException(static_cast<int>(code), description);
}

void CADOCommand::ThrowEngineError(sqlite3* db) {
    const CADODatabase::SErroMotor erro = CADODatabase::ErroMotor(db, SQLITE_ERROR);
    ThrowError(erro.codigo, erro.texto, QStringLiteral("SQLite"), erro.motor);
}

bool CADOCommand::AddParameter(CADOParameter* param) {
    if (param)
        m_params.push_back(*param);
    return true;
}

// The text is kept whatever size is given: SQLite does not need the size, and
// dropping the parameter would shift every later "?" onto the wrong value.
bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size,
                               const QString& value) {
    CADOParameter p(type, size, direction, name);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size, int value) {
    CADOParameter p(type, size, direction, name);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size, long value) {
    CADOParameter p(type, size, direction, name);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size, double value,
                               int precision, int scale) {
    CADOParameter p(type, size, direction, name);
    p.SetPrecision(precision);
    p.SetScale(scale);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size,
                               const CDateTime& value) {
    CADOParameter p(type, size, direction, name);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

bool CADOCommand::AddParameter(const QString& name, int type, int direction, long size,
                               const QVariant& value) {
    CADOParameter p(type, size, direction, name);
    p.SetValue(value);
    m_params.push_back(p);
    return true;
}

QString CADOCommand::GetStatementText() const {
    // A bare name becomes a quoted SELECT: [Aulas] gives SELECT * FROM "Aulas". One pair of
    // brackets is stripped and quotes inside the name are doubled, so that it stays a single
    // identifier. Text with a space inside is returned as it stands.
    if (m_nCommandType == adCmdTable || m_nCommandType == adCmdTableDirect ||
        m_nCommandType == adCmdStoredProc) {
        QString name = m_strCommandText.trimmed();
        if (!name.contains(QLatin1Char(' '))) {
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            return QStringLiteral("SELECT * FROM \"%1\"")
                .arg(name.replace(QLatin1Char('"'), QLatin1String("\"\"")));
        }
    }
    return m_strCommandText;
}

int CADOCommand::Bind(sqlite3_stmt* stmt, QString& error) const {
    const int markers = sqlite3_bind_parameter_count(stmt);
    // SQLite numbers markers from 1, so slot 0 stays idle.
    std::vector<bool> used(static_cast<size_t>(markers) + 1, false);
    std::vector<const CADOParameter*> positional;
    // Named parameters claim their markers first. SQLite's lookup includes the prefix, so a name
    // is tried as :name, @name and $name. Parameters that match no marker are kept in order for
    // the second pass.
    for (const CADOParameter& p : m_params) {
        int index = 0;
        if (!p.GetName().isEmpty()) {
            for (const char* prefix : {":", "@", "$"}) {
                index = sqlite3_bind_parameter_index(stmt,
                                                     (QByteArray(prefix) + p.GetName().toUtf8()).constData());
                if (index > 0)
                    break;
            }
        }
        if (index > 0) {
            const int rc = CSqliteStatement::BindValue(stmt, index, p.Value(), error);
            if (rc != SQLITE_OK)
                return rc;
            used[static_cast<size_t>(index)] = true;
        } else {
            positional.push_back(&p);
        }
    }
    size_t next = 0;
    // For VALUES (?, :b, ?) with parameters b, x, y, the first pass fills marker 2, and this one
    // gives x to marker 1 and y to marker 3.
    for (int index = 1; index <= markers; ++index) {
        if (used[static_cast<size_t>(index)])
            continue;
        // SQLite reads an unbound marker as NULL, so a missing value is refused instead of being
        // run that way.
        if (next >= positional.size()) {
            error = QStringLiteral("Falta o valor do parâmetro %1 da instrução.").arg(index);
            return SQLITE_RANGE;
        }
        const int rc = CSqliteStatement::BindValue(stmt, index, positional[next++]->Value(), error);
        if (rc != SQLITE_OK)
            return rc;
    }
    if (next < positional.size()) {
        error = QStringLiteral("Número de parâmetros errado: a instrução espera %1, foram dados %2.")
                    .arg(markers)
                    .arg(m_params.size());
        return SQLITE_RANGE;
    }
    return SQLITE_OK;
}

CADOCommand::~CADOCommand() = default;

bool CADOCommand::Execute(int commandType) {
    // Zeroed first, so that a run that throws leaves 0 and not the count of the run before.
    m_nRecordsAffected = 0;
    // A type given here replaces the stored one for later runs as well.
    if (commandType != adCmdUnknown)
        m_nCommandType = commandType;
    sqlite3* db = m_pDatabase ? m_pDatabase->GetHandle() : nullptr;
    if (!db)
        ThrowError(AdoError::NoConnection, QStringLiteral("A base de dados não está aberta."), QString());
    CADODatabase::VerificaLivre(db);
    const QByteArray sql = GetStatementText().toUtf8();
    if (!m_pPreparada || m_pPreparadaDb != db || m_sPreparada != sql) {
        // The old statement is dropped before anything can fail, so after an error none is kept
        // and the next call prepares afresh.
        m_pPreparada.reset();
        if (CSqliteStatement::IsBlank(sql, 0))
            ThrowError(AdoError::InvalidArgument, QStringLiteral("Instrução SQL vazia."), QString());
        auto stmt = std::make_unique<CSqliteStatement>(db);
        int tail = 0;
        const int rc = stmt->Prepare(sql, 0, &tail);
        if (rc != SQLITE_OK)
            ThrowEngineError(db);
        // tail marks where the first statement ended; a second one after it would never run, so it
        // is refused.
        if (!CSqliteStatement::IsBlank(sql, tail))
            ThrowError(AdoError::InvalidArgument, QStringLiteral("O comando tem mais do que uma instrução."),
                       QString());
        m_pPreparada = std::move(stmt);
        m_pPreparadaDb = db;
        m_sPreparada = sql;
    }
    sqlite3_stmt* stmt = m_pPreparada->Handle();
    // Left reset after every run, so that the kept statement holds nothing open between runs.
    struct SRepoe {
        sqlite3_stmt* stmt;
        ~SRepoe() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } repoe{stmt};
    QString error;
    // repoe already exists at this point, so a failed bind or run resets the statement too.
    int rc = Bind(stmt, error);
    if (rc != SQLITE_OK)
        ThrowError(static_cast<std::uint32_t>(rc), error, QString());
    long long afectados = 0;
    rc = m_pPreparada->Run(afectados);
    if (rc != SQLITE_DONE)
        ThrowEngineError(db);
    m_nRecordsAffected = afectados;
    return true;
}
