#pragma once

#include <QByteArray>
#include <QString>

// Whether a program holds a database file open, asked before the file is replaced or removed: a
// program that has it open goes on reading and writing the old file, which nobody sees again, or
// reads the new one through the old one's side files.
//
// A program holds a database open in one of these ways, and each is asked where it shows:
// - this program: its connections are noted in CBasesAbertas, and the file is never opened here
//   to ask (closing a descriptor of it would release this program's own locks);
// - another ORVO by its hold on the file for writing (CPosseEscrita), seen from any process under
//   any name of the file, also in the moments when SQLite holds no lock;
// - any program by SQLite's locks, asked with F_GETLK without taking one: a connection in WAL mode
//   keeps a shared lock on the database's lock bytes and on the "-shm" index for as long as it is
//   open; a connection with the rollback journal holds them during each read and write. Locks
//   are seen from any process and, on a file share, from other machines too;
// - a program on this machine with the file open between two operations of the rollback journal,
//   which then holds no lock: seen as an open descriptor of the file among the processes whose
//   descriptors the user may list (/proc/<pid>/fd, the user's own programs). Another user's
//   program in that state, or one on another machine, cannot be seen by anyone.
class CBaseEmUso {
public:
    // Whether a program holds the database file at the path open (links followed); false for a
    // path that names no file.
    static bool Aberta(const QString& caminho);
    // Whether a program uses the files SQLite keeps beside the name (its "-wal", "-shm" or
    // "-journal"), whatever file has the name now, or none: a connection of this process, a lock on
    // the "-shm" index (every connection in WAL mode holds one while it is open), or a descriptor of
    // one of them in another process of this machine. Such files belong to the database that program
    // has open (renamed or moved away since, perhaps): a file made at the name must not take them.
    static bool LadosEmUso(const QString& caminho);
    // Whether another program holds the "-shm" index beside the name open (a lock on it): one that
    // opens the file in WAL mode makes its index at its first read, and until then a reader finds it
    // not made yet. False when a connection of this process has the file open (nothing here opens
    // the index then: its close would release the connection's locks).
    static bool IndiceAberto(const QString& caminho);
    // The database's name as SQLite names the files beside it: the path with every link followed,
    // also where no file has the name yet (its folder's links followed).
    static QByteArray NomeBase(const QString& caminho);
};
