#pragma once

#include <QFileIconProvider>

// The icons and type names of a file dialog's list, found from the file names alone: no file
// of the listed folder is ever opened.
//
// Qt's own look-up reads the first bytes of every file whose name does not tell its type (the
// database's "-wal" and "-shm" files, a database named "escola.db") and closes them again. A
// close of any descriptor of a file releases every POSIX lock the process holds on it, so a
// dialog showing the database's folder would take away the locks that SQLite holds on the open
// database: another program's connection would then take itself for the last one and remove the
// write-ahead log that holds the latest commits, or a second writer would get in. Only SQLite
// may open the database's files while the program has them open.
class CIconesPorNome : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& ficheiro) const override;
    QString type(const QFileInfo& ficheiro) const override;
};
