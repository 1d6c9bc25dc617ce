#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <cstdint>
#include <optional>
#include <sys/types.h>

// The hold of a school's database file for writing, in the default set-up (one user per
// database): while one ORVO has the file open for writing, another opens it read only. Two
// programs that each write the file from what they read undo each other's work (a lesson moved by
// one comes back with the other's save), and only one writer avoids it.
//
// The hold belongs to the file, whatever its name: it is an open-file-description lock
// (F_OFD_SETLK) on one byte of the database file itself (kByteBase), a byte SQLite never locks
// (its locks are POSIX locks on the bytes from 0x40000000 to 0x400001FF, and a POSIX unlock of the
// whole file leaves a lock of another description standing). A hard link, a name the file had
// before a rename, another mount of the file: every name reaches the same byte. The lock dies
// with the process (a crash or kill -9 leaves no stale hold), and is seen by the other users of
// the machine and, where the file system passes locks on, through a shared folder.
//
// The descriptor that holds the byte is never closed while a connection of this process may have
// the file open: the close of any descriptor of a file releases every POSIX lock the process holds
// on it, SQLite's own. The hold is released with an unlock; the descriptors of the file close once
// no connection has it open (CBasesAbertas tells, FicheiroFechado).
//
// Beside it, under the name the holder opened, "<database>-trinco" (the database's path with its
// links followed, as SQLite names the "-wal" and "-shm" it keeps beside it) says who holds it, one
// line each: user, computer, the database's inode (further lines may follow); its holder keeps a
// lock of the same kind on its first byte. SQLite keeps its write-ahead log beside the name: under
// another name another program would read the file without the holder's latest commits and write
// over them, so an ORVO that finds the file held under another name neither reads nor writes it.
// The lock file is taken before the byte and let go after it. The holder also locks a byte of the
// database derived from its name (the folder's inode and the file's name in it), taken before the
// hold's byte and let go after it: whoever finds the byte held tells the holder by this name (its
// lock file removed by hand: read only, the holder unnamed) from one by another name (refused).
//
// The names in a lock file are believed only while its first byte is locked: that lock is taken
// only after its taker has written its own names (a lock file nobody holds is taken over under a
// lock of its second byte, which keeps a second taker out until the first holds it), so an old
// file's names are never shown for its new holder. A new lock file is made with no name (or a
// temporary one) with the database's group and permissions, its names and its lock, then linked:
// it appears whole, and another user never finds it unreadable. Where the file system has no hard
// links (FAT, exFAT), it is made under its name and taken as one left over: such a file system
// gives every file one owner and one mode, so no user finds another's new lock file unreadable
// there, and its names count from the lock on.
//
// A lock file nobody holds that this user may not write (another user's, left by a holder that
// ended) is removed and made again, and so is one he cannot even read, once the database's byte
// shows nobody holds the file; only while no other opener is at work: every opener holds a shared
// lock of a third byte of the database (kByteObra) from before it looks at the lock file until it
// holds the file or gives up, and the one that removes a lock file holds that byte alone, so it
// never removes the one another has just taken and not yet backed with the byte. Where it can be
// neither taken nor removed (a folder with the sticky bit), or the file system keeps no locks, the
// file is read only, and the user is told why.
//
// A process holds each file once: a second open of the same file under the same name shares the
// hold, which goes when the last one is released.
class CPosseEscrita {
public:
    enum class EEstado {
        // This process holds the file: it writes it.
        Tomada,
        // Another ORVO holds it under this name: this one reads it (through the holder's files
        // beside it) and writes nothing.
        DeOutro,
        // Held, on a file system that may lose the lock (a network share: fcntl(2), "Lost locks"):
        // the file is written, and the user is told.
        Incerta,
        // Another ORVO holds the file under another name, or the files beside this name belong to
        // another database held under it: neither read nor written.
        OutroNome,
        // The hold cannot be taken (a file system without locks, a lock file this user can neither
        // open nor replace): the file is read only, and the user is told why.
        SemPosse,
        // Asked only (Consulta): nobody holds it.
        Livre,
    };
    enum class EPedido {
        // Takes the hold, or says why not.
        Toma,
        // Only asks who holds the file: Livre, DeOutro, OutroNome, or Tomada when this process
        // holds it under this name.
        Consulta,
    };

    // Takes the hold of the database file at the path (an existing file), or shares the one this
    // process already has; or only asks about it.
    explicit CPosseEscrita(const QString& caminho, EPedido pedido = EPedido::Toma);
    ~CPosseEscrita();
    CPosseEscrita(const CPosseEscrita&) = delete;
    CPosseEscrita& operator=(const CPosseEscrita&) = delete;

    EEstado GetEstado() const { return m_eEstado; }
    // Whether the program may write the file: it holds it.
    bool IsEscrita() const { return m_eEstado == EEstado::Tomada || m_eEstado == EEstado::Incerta; }
    // Who holds it (DeOutro, and OutroNome when the lock file at this name names another file), as
    // its holder wrote: empty where that cannot be told.
    const QString& GetUtilizador() const { return m_sUtilizador; }
    const QString& GetComputador() const { return m_sComputador; }
    // Why the file cannot be held (SemPosse) or may lose its hold (Incerta), in words.
    const QString& GetMotivo() const { return m_sMotivo; }
    // What the program says as it opens the file: why it is read only (DeOutro, SemPosse), why
    // it is not opened (OutroNome), or that the hold may be lost (Incerta); empty otherwise.
    QString Aviso() const;

    // Whether a program, this one included, holds the database file at the path, under any name.
    // Any thread.
    static bool Detida(const QString& caminho);
    // Writes `linhas` (each ended by a line feed) after the holder's names and the file's inode in the
    // lock file of the file (device and inode) this process holds, in place of what followed them
    // there; `duradouro`: on the disk before the call returns. False when this process does not
    // hold the file, or the lines could not be written. What the database's connection records of
    // the file's state for whoever finds the lock file left behind.
    static bool RegistaLinhas(std::uint64_t dispositivo, std::uint64_t inode, const QByteArray& linhas,
                              bool duradouro);
    // The lines of the lock file beside the name of the database at the path (its links followed)
    // when nobody holds it (left by a holder that ended): the user, the computer, the inode and what
    // RegistaLinhas wrote. Nothing when there is none, somebody (this process included) holds it,
    // or it cannot be read.
    static std::optional<QList<QByteArray>> LinhasDeixadas(const QString& caminho);
    // No connection of this process has the file (device and inode) open any more: the descriptors
    // of it that the holds kept may close. Called by CBasesAbertas.
    static void FicheiroFechado(std::uint64_t dispositivo, std::uint64_t inode);
    // The lock file's name is the database's followed by this.
    static constexpr const char kSufixo[] = "-trinco";
    // The byte of the database file whose lock is the hold: a kilobyte past the first of SQLite's.
    static constexpr off_t kByteBase = 0x40000400;
    // The byte an opener at work holds shared (a remover of a lock file, alone), and where the
    // bytes of the holders' names begin.
    static constexpr off_t kByteObra = kByteBase + 1;
    static constexpr off_t kBytesNomes = kByteBase + 0x400;

    // What a file system may refuse, played in a test's own process: the hold then does what it
    // does on such a file system.
    enum ERecusa : int {
        // Files made with no name (O_TMPFILE) and hard links, as on FAT and exFAT.
        RecusaLigacoes = 1,
        // Every lock (EINVAL), as on a file system that keeps none.
        RecusaTrincos = 2,
    };
    static void SimulaRecusas(int recusas);

private:
    void Toma();
    void Consulta();

    QString m_sCaminho;
    EEstado m_eEstado = EEstado::SemPosse;
    QString m_sMotivo;
    QString m_sUtilizador;
    QString m_sComputador;
    // The file held (Tomada, Incerta): its device and inode.
    bool m_bDetem = false;
    std::uint64_t m_nDispositivo = 0;
    std::uint64_t m_nInode = 0;
};
