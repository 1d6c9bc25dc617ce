#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// The database files that this process has open through SQLite.
//
// SQLite's locks on a database are POSIX locks: they belong to the process and to the file, and
// the close of any descriptor of the file, opened anywhere in the process, releases every one of
// them. Another program's connection would then take itself for the last one and remove the
// write-ahead log that holds the latest commits, or a second writer would get in. So while a
// connection has a database open, nothing but SQLite may open its file or the files SQLite keeps
// beside it ("-wal", "-shm", "-journal"), nor put another file in their place: the code that
// opens or writes a file somebody chose (an export's target, a file to import, another database
// to read) asks here first. A file is known by its device and inode: a link or another path to
// the same file is the same file.
class CBasesAbertas {
public:
    struct SFicheiro {
        std::uint64_t dispositivo = 0;
        std::uint64_t inode = 0;
        auto operator<=>(const SFicheiro&) const = default;
    };

    // Notes the database file at the path as open; nothing when the path names no file. Each
    // answer is given back once through Retira.
    static std::optional<SFicheiro> Regista(const QString& caminho);
    static void Retira(const SFicheiro& ficheiro);
    // Whether the path names an open database's file or one of SQLite's files beside it, whether
    // that one exists yet or not.
    static bool Contem(const QString& caminho);
    // Whether the path names one of SQLite's files beside an open database. SQLite itself may
    // open the database again (its connections in one process share their locks), but it would
    // take such a file for a database of its own, and its close would release the locks.
    static bool AoLado(const QString& caminho);
    // Why such a file is refused, as the end of a message: "é um ficheiro da base de dados aberta".
    static QString Razao();
};
