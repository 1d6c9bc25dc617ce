#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalised when it goes out of scope. Results
// are SQLite result codes; the caller turns failures into its own diagnostics.
class CSqliteStatement {
public:
    explicit CSqliteStatement(sqlite3* db) : m_db(db) {}
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;
    ~CSqliteStatement();

    // Prepares the statement that starts at offset in the UTF-8 text; tailOffset receives
    // where the next statement starts. An empty or blank text prepares nothing
    // (IsEmpty is then true) and succeeds.
    int Prepare(const QByteArray& sql, int offset, int* tailOffset);
    bool IsEmpty() const { return m_stmt == nullptr; }

    // Binds the values to the markers in order; the counts must match. On failure
    // error receives a description in the system's words.
    int BindAll(const QVariantList& params, QString& error);
    // Binds one value to the 1-based marker index.
    static int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value, QString& error);

    int Step();
    // Steps the statement to its end, dropping any rows; changed receives the rows it inserted,
    // updated or deleted itself (0 for a query or a definition, which the engine's own count
    // passes over, still holding the previous statement's).
    int Run(long long& changed);
    sqlite3_stmt* Handle() const { return m_stmt; }
    void Finalize();

    // True when only blanks and comments remain from offset on.
    static bool IsBlank(const QByteArray& sql, int offset);

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};
