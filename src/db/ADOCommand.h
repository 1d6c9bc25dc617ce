#pragma once

#include "db/ADODatabase.h"
#include "db/ADOParameter.h"
#include "db/ADOTypes.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

class CSqliteStatement;
struct sqlite3;
struct sqlite3_stmt;

// A statement with typed parameters, run on a connection for its effect or
// opened as a recordset (CADORecordset::Execute).
//
// Execute keeps the statement it prepared and runs it again, with the parameters' values of the
// moment, while the text and the connection stay the same: a command kept for a loop that writes
// many rows prepares once.
//
// Binding: a parameter whose name matches a named marker of the text (":name",
// "@name" or "$name") is bound there; the others fill the "?" markers in the
// order they were added. A command of type adCmdTable or adCmdStoredProc names a
// table or a saved query (a view), read whole.
class CADOCommand {
public:
    CADOCommand(CADODatabase* db, const QString& commandText = QString(), int commandType = adCmdText);
    CADOCommand(const CADOCommand&) = delete;
    CADOCommand& operator=(const CADOCommand&) = delete;
    virtual ~CADOCommand();

    // Takes a copy of the parameter's name, type and current value.
    bool AddParameter(CADOParameter* param);
    bool AddParameter(const QString& name, int type, int direction, long size, const QString& value);
    bool AddParameter(const QString& name, int type, int direction, long size, const char* value) {
        return AddParameter(name, type, direction, size, QString::fromUtf8(value));
    }
    bool AddParameter(const QString& name, int type, int direction, long size, int value);
    bool AddParameter(const QString& name, int type, int direction, long size, long value);
    bool AddParameter(const QString& name, int type, int direction, long size, double value, int precision,
                      int scale);
    bool AddParameter(const QString& name, int type, int direction, long size, const CDateTime& value);
    bool AddParameter(const QString& name, int type, int direction, long size, const QVariant& value);

    // Runs the command; a type other than adCmdUnknown replaces the stored one.
    bool Execute(int commandType = adCmdUnknown);
    long long GetRecordsAffected() const { return m_nRecordsAffected; }

    QString GetText() const { return m_strCommandText; }
    void SetText(const QString& text) { m_strCommandText = text; }
    int GetType() const { return m_nCommandType; }
    void SetType(int type) { m_nCommandType = type; }
    int GetParameterCount() const { return static_cast<int>(m_params.size()); }
    CADOParameter* GetParameter(int index) { return &m_params.at(static_cast<size_t>(index)); }

    // The statement to prepare: the text, or a whole-table read for table and saved-query types.
    QString GetStatementText() const;
    // Binds the parameters to a prepared statement; on failure error is filled.
    int Bind(sqlite3_stmt* stmt, QString& error) const;

    QString GetLastErrorString() const { return m_strLastError; }
    std::uint32_t GetLastError() const { return m_dwLastError; }

private:
    [[noreturn]] void ThrowError(std::uint32_t code, const QString& description, const QString& source,
                                 const QString& motor = QString());
    // Raises the connection's last engine error in the user's words.
    [[noreturn]] void ThrowEngineError(sqlite3* db);

    CADODatabase* m_pDatabase;
    // The statement of the last Execute, its text and its connection.
    std::unique_ptr<CSqliteStatement> m_pPreparada;
    QByteArray m_sPreparada;
    const sqlite3* m_pPreparadaDb = nullptr;
    int m_nCommandType;
    long long m_nRecordsAffected = 0;
    QString m_strCommandText;
    std::vector<CADOParameter> m_params;
    QString m_strLastError;
    std::uint32_t m_dwLastError = 0;
};
