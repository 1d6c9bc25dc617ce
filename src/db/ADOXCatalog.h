#pragma once

#include "db/ADODatabase.h"

#include <QString>

#include <cstdint>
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
    // a missing folder is refused too. So is a name whose side files ("-wal", "-shm", "-journal")
    // a program still uses (the database it has open had that name): SQLite, opening the new empty
    // file, would delete that program's log. What a program that ended left there is another
    // database's, and is set aside, never deleted or applied (GetAviso says so). A refused creation
    // leaves nothing. Returns true; failures raise CADOException.
    bool CreateDatabase(const QString& path);
    // What the creation has to tell the user (a file set aside), empty when nothing.
    const QString& GetAviso() const { return m_sAviso; }
    // Takes the file CreateDatabase made away again, with the files SQLite made beside it, when it
    // is still the file made there (another may have taken its name since): a creation given up.
    void ApagaCriada();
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
    // The file made (its path, device and inode), and what to tell of its making.
    QString m_sCriada;
    std::uint64_t m_nDispositivo = 0;
    std::uint64_t m_nInode = 0;
    QString m_sAviso;
    std::unique_ptr<CADODatabase> m_pDatabase;
};
