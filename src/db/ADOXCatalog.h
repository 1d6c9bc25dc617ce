#pragma once

#include "db/ADODatabase.h"

#include <QString>

#include <memory>

class CADOXTableDef;

// Creates new, empty database files, and tables in them from definitions.
// The program makes its tables with SQL; CreateDatabase is what it relies on.
class CADOXCatalog {
public:
    CADOXCatalog();
    CADOXCatalog(const CADOXCatalog&) = delete;
    CADOXCatalog& operator=(const CADOXCatalog&) = delete;
    ~CADOXCatalog();

    // Creates an empty database file at the path. An existing file, or a link (even one that
    // leads nowhere: SQLite would make the file where it leads), is refused and left untouched;
    // a missing folder is refused too. Returns true; failures raise CADOException.
    bool CreateDatabase(const QString& path);
    // Whether anything sits at the path that a new database file must not replace or write
    // through: a file, a folder or a link, even one that leads nowhere.
    static bool NomeOcupado(const QString& path);
    // Opens the file at the path for AddTable; exclusive holds the file's lock.
    bool Open(const QString& path, bool exclusive = false);
    // Creates the table of the definition (its columns, primary key and indexes).
    bool AddTable(CADOXTableDef& table);

    QString GetConnectionString() const { return m_strConnection; }

private:
    QString m_strConnection;
    std::unique_ptr<CADODatabase> m_pDatabase;
};
