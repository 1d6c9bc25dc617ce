#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// The database files that this process has open through SQLite, and the one place that decides
// whether a path leads to one of them.
//
// SQLite's locks on a database are POSIX locks: they belong to the process and to the file, and
// the close of any descriptor of the file, opened anywhere in the process, releases every one of
// them. Another program's connection would then take itself for the last one and remove the
// write-ahead log that holds the latest commits, or a second writer would get in. So while a
// connection has a database open, nothing but SQLite may open its file or the files SQLite keeps
// beside it ("-wal", "-shm", "-journal"), nor the lock file of the program's hold ("-trinco",
// CPosseEscrita), nor put another file in their place: every code that opens, writes, replaces or
// reads a file somebody chose (an export's target, a printer's output file, a file to import,
// another database to read) or a file of the program's own name in a folder the user owns asks
// here first, and refuses with Recusa.
//
// A file is known by what it is, not by its name: after every link is followed, its device and
// inode, compared with the database's and with those of the files beside it that exist; a hard
// link or another path to one of them is the same file. A name that holds no file yet (a
// "-journal" not made yet, or a link that leads nowhere) is compared by where it leads: the folder
// (by its device and inode) and the name, with every link followed.
class CBasesAbertas {
public:
    // One registration of an open database file: given back once through Retira.
    struct SFicheiro {
        std::uint64_t dispositivo = 0;
        std::uint64_t inode = 0;
        // The path SQLite opened, its links followed: the files beside it take its name.
        QByteArray caminho;
        auto operator<=>(const SFicheiro&) const = default;
    };

    // Notes the database file at the path as open; nothing when the path names no file. While a
    // connection has it open, the process keeps a descriptor of it (read only, closed once the last
    // one is given back: no lock of SQLite's goes with it), through which the file is found whatever
    // is done to its name (CNomeAberto).
    static std::optional<SFicheiro> Regista(const QString& caminho);
    static void Retira(const SFicheiro& ficheiro);
    // Whether a connection of this process has the file (device and inode) open. Any thread.
    static bool Registada(std::uint64_t dispositivo, std::uint64_t inode);
    // Whether the path leads to an open database's file or to one of the files beside it (SQLite's,
    // the hold's), whether that one exists yet or not. Any thread.
    static bool Contem(const QString& caminho);
    // The one refusal of such a path, naming it: "\"<path>\" é um ficheiro da base de dados aberta:
    // não foi aberto nem alterado.", or, for the name an open database had before it was renamed or
    // moved (its files beside that name are still its own), words that say so.
    static QString Recusa(const QString& caminho);
    // The refusal of a working file the program writes under a name of its own (a run's
    // statistics, the distances between solutions, the trace log, the batch's statistics it
    // renames), empty when it may be written. Such a name is never the user's choice, so whatever
    // else sits there is somebody else's: a file of an open database (Recusa), any symbolic link,
    // wherever it leads (a link to another school's database, or to a name SQLite would take for a
    // journal), anything but a regular file (a folder, a named pipe, a socket, a device), and any
    // file of SQLite's, known by its first bytes: a database, a write-ahead log, a journal and the
    // shared memory beside a database in WAL mode ("-shm": the program that has that database
    // open maps it, and dies when it is cut short). Any thread; it can run before any database is
    // open. It opens nothing but a regular file, without waiting and to read its first bytes.
    static QString RecusaTrabalho(const QString& caminho);
    // A working file opened for writing under those rules, checked on the very descriptor that
    // is written (a file put under the name meanwhile is caught): opened without following a link
    // and without waiting (a named pipe's open for writing waits for a reader, before any check
    // could run), then emptied, or kept with the writes going to its end (`acrescenta`), only once
    // it is known to be a regular file of nobody else's. The one way to write a working file.
    struct STrabalho {
        // The descriptor, the caller's to close; -1 when nothing may be written.
        int fd = -1;
        // Why the file is refused (RecusaTrabalho's text), or empty.
        QString recusa;
        // The system's description of an open that failed, or empty.
        QString erro;
    };
    static STrabalho AbreTrabalho(const QString& caminho, bool acrescenta = false);
    // The same for the file's own name, opened write-only on that descriptor, which the file
    // closes; not open after a refusal or a failure.
    static STrabalho AbreTrabalho(QFile& ficheiro, bool acrescenta = false);
    // Whether a text is such a refusal: an error passed up from the code that refused it is shown
    // whole, never after the start of another message.
    static bool IsRecusa(const QString& texto);
    // A failure's message, `inicio` followed by the error; a refusal as it stands.
    static QString Mensagem(const QString& inicio, const QString& erro);
};
