#pragma once

#include "db/ADODatabase.h"
#include "db/ADOTypes.h"
#include "platform/DateTime.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CADOCommand;

// Description of one column, filled by CADORecordset::GetFieldInfo.
struct CADOColumnInfo {
    QString m_strName;
    short m_nType = adEmpty;      // DataTypeEnum
    long long m_lSize = 0;        // size of the current row's value; 0 at EOF
    long long m_lDefinedSize = 0; // declared size: characters of a text column
    long m_lAttributes = 0;       // FieldAttributeEnum flags
    short m_nOrdinalPosition = 0;
    bool m_bRequired = false;
    bool m_bAllowZeroLength = false;
    long m_lCollatingOrder = 0;
};

// A client-side snapshot of a query: Open reads every row into memory, so the
// record count is known at once, the rows can be walked both ways, and the
// connection is free for other statements while the rows are read.
//
// Column types come from the declared type of the table column (SQLite keeps it
// as written in CREATE TABLE). The schema uses these declared type names:
//   TEXT(n), VARCHAR(n), CHAR(n)   text of at most n characters (defined size n);
//                                  TEXT without a size has the defined size 255
//   MEMO, LONGTEXT, CLOB           long text
//   LONG, INTEGER, INT, COUNTER    32-bit integer
//   SHORT, SMALLINT                16-bit integer
//   BYTE, TINYINT                  8-bit unsigned integer
//   BIGINT                         64-bit integer
//   DOUBLE, REAL, FLOAT, NUMERIC, DECIMAL   double; SINGLE   single
//   CURRENCY, MONEY                currency (read as a double)
//   BOOLEAN, YESNO, BIT, LOGICAL   yes/no: stored as 0 or non-zero, read as -1 (true) or 0
//   DATETIME, DATE, TIME, TIMESTAMP  a date, stored as its day number (REAL: days since
//                                  30 December 1899 with the time as fraction, see CDateTime)
//   BLOB, BINARY, LONGBINARY       bytes
// A column without a declared type (an expression such as COUNT(*) or SUM(x)) takes
// the type of each value: integer, double, text or bytes.
//
// Field reads (GetFieldValue*) convert as the database interface always has: a yes/no
// true reads as -1 and as the text "T"; null reads as 0, 0.0 or the empty text; a date
// reads as text "%Y-%m-%d %H:%M:%S"; doubles read as text in their shortest exact form
// ("2.5", "3"). A missing column, a closed recordset or a read at BOF/EOF raises
// CADOException and leaves the out value unchanged.
//
// Derived classes that add an Open of their own bring these in with
// "using CADORecordset::Open;".
class CADORecordset {
public:
    enum cursorOpenMode {
        openUnknown = 0,
        openQuery = 1,
        openTable = 2,
        openStoredProc = 3,
        openQueryPessimistic = 4,
    };
    // Positions returned by GetAbsolutePosition outside the rows.
    enum { positionUnknown = -1, positionBOF = -2, positionEOF = -3 };

    explicit CADORecordset(CADODatabase* db = nullptr);
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;
    virtual ~CADORecordset();

    // Opens a query or a table name (an empty source reopens the stored query with
    // its stored values). The mode is an enum so that Open(sql, {value}) binds the
    // value instead of taking it for a mode. Returns false, opening nothing, for an unknown mode.
    bool Open(const QString& source = QString(), cursorOpenMode mode = openUnknown);
    // Opens one query with its "?" markers bound to the values in order.
    bool Open(const QString& source, const QVariantList& params, cursorOpenMode mode = openQuery);
    // Opens the result of a command (its text and parameters).
    bool Execute(CADOCommand* command);
    // Called after each row that an Open reads into the snapshot: a read of many rows takes
    // seconds, and its caller may let a window answer meanwhile (between two steps of the
    // statement, never inside one). It must not use this recordset.
    void SetAvisoLinha(std::function<void()> aviso) { m_AvisoLinha = std::move(aviso); }
    void Close();
    bool IsOpen() const;

    bool IsBof() const;
    bool IsEof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // 1-based position of the current row, or positionBOF / positionEOF.
    long long GetAbsolutePosition() const;
    // Moves to the 1-based row; false (and no move) when out of range.
    bool SetAbsolutePosition(long long position);

    // A saved position (the 0-based row) and the move back to it.
    long long GetBookmark() const { return m_nPos; }
    bool SetBookmark(long long bookmark);
    // Reads the stored query again; false when the recordset is not open.
    bool Requery();
    // Makes other a copy of this snapshot, on its first row.
    bool Clone(CADORecordset& other) const;
    // The rows from the current one as text: columns joined by columnSep (a tab when
    // empty), each row ended by rowSep (a carriage return when empty), NULL as the
    // empty text; numRows 0 means all. Leaves the recordset at EOF.
    QString GetString(const QString& columnSep = QString(), const QString& rowSep = QString(),
                      long numRows = 0);

    long long GetRecordCount() const;
    int GetFieldCount() const;
    bool GetFieldInfo(const QString& name, CADOColumnInfo* info) const;
    bool GetFieldInfo(int index, CADOColumnInfo* info) const;
    // Column index of a name (case-insensitive), -1 when there is none.
    int GetFieldIndex(const QString& name) const;
    QString GetQuery() const { return m_strQuery; }

    QString GetLastErrorString() const { return m_strLastError; }
    std::uint32_t GetLastError() const { return m_dwLastError; }

    // Typed reads of the current row.
    bool GetFieldValueInt(const QString& name, int& value);
    bool GetFieldValueInt(int index, int& value);
    bool GetFieldValueLong(const QString& name, long& value);
    bool GetFieldValueLong(int index, long& value);
    bool GetFieldValueDouble(const QString& name, double& value);
    bool GetFieldValueDouble(int index, double& value);
    bool GetFieldValueString(const QString& name, QString& value, const QString& dateFormat = QString());
    bool GetFieldValueString(int index, QString& value, const QString& dateFormat = QString());
    bool GetFieldValueDate(const QString& name, CDateTime& value);
    bool GetFieldValueDate(int index, CDateTime& value);
    bool GetFieldValueBool(const QString& name, bool& value);
    bool GetFieldValueBool(int index, bool& value);
    // The value as stored: short, int, qlonglong, double, bool, CDateTime, QString,
    // QByteArray, or a null variant (std::nullptr_t) for NULL.
    bool GetFieldValue(const QString& name, QVariant& value);
    bool GetFieldValueByIndex(int index, QVariant& value);
    bool IsFieldNull(const QString& name);
    bool IsFieldNull(int index);
    // True for null (the snapshot has no other empty value).
    bool IsFieldEmpty(const QString& name) { return IsFieldNull(name); }
    bool IsFieldEmpty(int index) { return IsFieldNull(index); }

    // Maps a declared column type to a DataTypeEnum code and its defined size.
    static short TypeFromDeclared(const char* declared, long long* definedSize);

protected:
    CADODatabase* GetDatabase() const { return m_pDatabase; }
    // The index of a column of the open statement; the error of a closed recordset or a column it
    // lacks otherwise.
    int RequireIndex(const QString& name);

private:
    struct Column {
        QString name;
        short type = adEmpty;
        long long definedSize = 0;
        bool declared = false;
    };

    bool OpenStatement(const QVariantList* params, CADOCommand* command = nullptr);
    void ReadRows(struct sqlite3_stmt* stmt);
    const QVariant& Cell(int index);
    [[noreturn]] void ThrowError(std::uint32_t code, const QString& description, const QString& source,
                                 const QString& motor = QString());
    // Raises the connection's last engine error in the user's words.
    [[noreturn]] void ThrowEngineError(sqlite3* db);
    void FillInfo(int index, CADOColumnInfo* info) const;

    CADODatabase* m_pDatabase;
    std::shared_ptr<CADODatabase::Connection> m_pConnection;
    QString m_strQuery;
    QVariantList m_params;
    QString m_strLastError;
    std::uint32_t m_dwLastError = 0;

    bool m_bOpen = false;
    std::vector<Column> m_columns;
    // Row-major; a deque grows without moving what was read, which matters for large results.
    std::deque<QVariant> m_cells;
    long long m_nRows = 0;
    long long m_nPos = 0; // -1 before the first row, m_nRows past the last
    std::function<void()> m_AvisoLinha;
};
