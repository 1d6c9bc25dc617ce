#pragma once

#include <QByteArray>
#include <QString>

// The hold of a school's database file for writing, in the default set-up (one user per
// database): while one ORVO has the file open for writing, another opens it read only. Two
// programs that each write the file from what they read undo each other's work (a lesson moved by
// one comes back with the other's save), and only one writer avoids it.
//
// The hold is an open-file-description lock (F_OFD_SETLK) on a small file of its own beside the
// database, "<database>-trinco" (the database's path with its links followed, as SQLite names its
// files), never on the database file: SQLite's locks on the database are POSIX locks, which the
// close of any descriptor of the file in the process releases, and a lock of ours on that file
// would sit beside them. The lock dies with the process (a crash or kill -9 leaves no stale
// hold: a lock file nobody holds is free, whatever it holds), is seen by the other users of the
// machine and, where the file system passes locks on, through a shared folder. Its descriptor
// is opened close-on-exec, so that no program this one starts keeps it. The holder writes its
// user and computer into the file, which the second program names.
//
// A process holds each file once: a second open of the same file shares the hold, which goes when
// the last one is released. The holder removes the lock file then, while it still holds it; a
// program that took the lock of a file removed meanwhile finds another one at the name and tries
// again.
//
// "Cannot tell" is never "free": a lock file this user cannot open for writing, a file system
// without locks, or a network file system (which may lose a lock the server forgets: fcntl(2),
// "Lost locks") leaves the file writable, and the program says that another program may be writing
// it.
class CPosseEscrita {
public:
    enum class EEstado {
        // This process holds the file: it writes it.
        Tomada,
        // Another program holds it: this one opens it read only.
        DeOutro,
        // It cannot be told: the file is opened for writing, and the user is told why.
        Incerta,
    };

    // Takes the hold of the database file at the path (an existing file), or shares the one this
    // process already has.
    explicit CPosseEscrita(const QString& caminho);
    ~CPosseEscrita();
    CPosseEscrita(const CPosseEscrita&) = delete;
    CPosseEscrita& operator=(const CPosseEscrita&) = delete;

    EEstado GetEstado() const { return m_eEstado; }
    // Who holds it (DeOutro), as its holder wrote: empty where that cannot be told.
    const QString& GetUtilizador() const { return m_sUtilizador; }
    const QString& GetComputador() const { return m_sComputador; }
    // What the program says as it opens the file: why it is read only (DeOutro), or that another
    // program may be writing it (Incerta); empty when this process holds it.
    QString Aviso() const;

    // Whether a program, this one included, holds the database file at the path. Any thread.
    static bool Detida(const QString& caminho);
    // The lock file's name is the database's followed by this.
    static constexpr const char kSufixo[] = "-trinco";

private:
    QString m_sCaminho;
    EEstado m_eEstado = EEstado::Incerta;
    // The reason of Incerta, in words.
    QString m_sMotivo;
    QString m_sUtilizador;
    QString m_sComputador;
    // The file held (Tomada), as the process's list of holds knows it.
    QByteArray m_Base;
};
