#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// How a file is read without ever writing beside it.
//
// SQLite reads a file in WAL mode through its "-wal" and "-shm" files and, even on a read-only
// connection, creates them when they are missing. Made by a user who cannot write the database,
// they belong to that user, and the owner's next write then fails ("attempt to write a readonly
// database") until someone deletes them.
//
// The first way of reading goes through a file system layer of our own, which opens a "-wal"
// file only when it is there, and asks for the "-shm" file read-only (readonly_shm): a file
// that someone has open (its "-wal" and "-shm" exist) is read with every commit and with the
// others' locks. A file without them fails (SQLITE_CANTOPEN); then nobody has it open in WAL
// mode, every commit is in the database file itself, and the second way reads that file as it
// stands (immutable). Neither way ever creates a file.
class CVfsLeitura {
public:
    // The file: URIs to try in order for reading the file at `path`.
    static QList<QByteArray> Uris(const QString& path);
    // The name of the layer, registered with SQLite on first use.
    static const char* Nome();
};
