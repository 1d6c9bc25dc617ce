#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// How a file is read: in its last committed state or not at all, and without making beside it a
// file that its owner cannot write.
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
// stands: whole, into memory, at a moment when no program writes it (its size, time and files
// beside it the same after the read as before, a reader's lock held meanwhile), a few tries and
// then SQLITE_BUSY. SQLite reads the copy, which cannot change; the file itself is never read
// immutable, for another program may open it and write it meanwhile, and such a read mixes old
// pages with new ones. Neither way ever creates a file.
//
// The file as it stands is another state of the school when a program died in the middle of a
// write: a hot "-journal" (the file half written, its old pages in the journal) or a "-wal" that
// holds commits while its "-shm" is gone. The first way refuses both, for only a write settles
// them (rolling the journal back, rebuilding the index). Then, when this user may write the file
// and its folder, one connection that may write opens it, as any program that opens it would,
// and SQLite settles it before the read; otherwise the read is refused with a text that says why.
// Another program's lock (SQLITE_BUSY) is never read past either.
//
// A program that opens the file in WAL mode makes the "-shm" index at its first read. A reader that
// comes in between finds the index there, held open, and not made yet (SQLITE_READONLY_RECOVERY):
// it waits for it as for a lock, a second at most, and then says the file is in use; it never takes
// such a file for one to settle.
class CVfsLeitura {
public:
    // Reads the file at `path`: `abre` tries one way (a file: URI) and raises CADOException when it
    // cannot read through it; the failure of the last way, or the refusal, is raised from here.
    // A log or journal beside the name that belongs to another file, or is older than a later save
    // (CFicheirosAoLado), is never applied: the file is read as it stands, without it, and the words
    // that say so are returned (empty otherwise).
    static QString Le(const QString& path, const std::function<void(const QByteArray& uri)>& abre);
    // The name of the layer, registered with SQLite on first use.
    static const char* Nome();
    // Run before each new try while another program makes the index (null: nothing): a test makes
    // the other program go on there.
    static void SetAntesDeNovaTentativa(std::function<void()> accao);
};
