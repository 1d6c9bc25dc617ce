#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include <vector>

class CADODatabase;

// The structure of a school database, described once. Every CREATE TABLE the
// program runs is generated from these descriptions, so the permanent tables
// of a new file, the code-mapping tables made by the first import and the
// temporary tables of the term operations cannot drift apart.
//
// Declared types, as the recordset reads them back:
//   Long, Integer, DayNumber -> INTEGER     Short -> SMALLINT
//   Double -> DOUBLE                        Text -> TEXT(n), or LONGTEXT when unbounded
//   YesNo -> BOOLEAN (read as -1/0)         DateTime -> DATETIME (an OLE day number, REAL)
// Every text column compares without regard to case (COLLATE NOCASE), as the
// school's data always did; key columns are NOT NULL.
enum class EColumnType { Long, Short, Integer, Double, Text, YesNo, DayNumber, DateTime };

struct SColumnDef {
    const char* name;
    EColumnType type;
    int width = 0; // text columns: the defined size; 0 for an unbounded text
    bool notNull = false;
    // Code-mapping tables: the master column ("Docentes.Codigo") whose defined
    // size, times the factor, gives this column's width in the open database.
    const char* sizeFrom = nullptr;
    int sizeFactor = 1;
};

enum class ETableKind { Permanent, CodeMapping, Temporary };

struct STableDef {
    QString name;
    ETableKind kind = ETableKind::Permanent;
    std::vector<SColumnDef> columns;
    QStringList key; // primary-key columns in key order; empty for none
    bool hasNumEpoca() const { return !columns.empty() && QString(columns.front().name) == "NumEpoca"; }
};

class CDatabaseSchema {
public:
    static constexpr int Version = 18;
    // The text of the refusal of a database of another version.
    static QString WrongVersionText() { return QStringLiteral("Versão incorrecta da base dados."); }

    // The 37 tables of a school database, in the order of their description.
    static const std::vector<STableDef>& PermanentTables();
    // The 7 code-mapping tables of the exchange formats (with their default sizes).
    static const std::vector<STableDef>& CodeMappingTables();
    // The 4 temporary tables of the term operations.
    static const std::vector<STableDef>& TemporaryTables();
    // A table of any kind by name (case-insensitive); null when unknown.
    static const STableDef* FindTable(const QString& name);

    static QString DeclaredType(const SColumnDef& column);
    static QString CreateTableSql(const STableDef& table);

    // Makes a new school database file at the path: an empty file through the
    // catalog, then the schema and its default rows, and what `preenche` (when
    // given) writes into the open new file, all under this program's hold. An
    // existing file is refused; on any failure the new file is removed again
    // (CADOException). Returns what the making has to tell the user (a file
    // beside the name set aside: CADOXCatalog::GetAviso), empty when nothing.
    static QString CreateDatabaseFile(const QString& path,
                                      const std::function<void(CADODatabase*)>& preenche = {});
    // Creates the permanent tables and the rows a new school database starts
    // with, in one transaction. The database must be open and empty.
    static void CreateSchema(CADODatabase* db);
    static void InsertDefaultRows(CADODatabase* db);

    // Versao of the first row of Definicoes; -1 when the table has no row.
    static int ReadVersion(CADODatabase* db);
    // True when the database holds version 18; otherwise false, with the
    // refusal text in *message. Database errors reach the caller.
    static bool CheckVersion(CADODatabase* db, QString* message = nullptr);

    static bool TableExists(CADODatabase* db, const QString& table);
    // The defined size of a text column as the database declares it; 0 when
    // the column is unknown or has no size.
    static int GetColumnSize(CADODatabase* db, const QString& table, const QString& column);

    // Creates a code-mapping table when it is missing, its text widths taken
    // from the master columns of the open database. Returns true when created.
    static bool CreateCodeMappingTable(CADODatabase* db, const QString& table);
    // Drops a temporary table when present and creates it again empty.
    static void CreateTemporaryTable(CADODatabase* db, const QString& table);
};
