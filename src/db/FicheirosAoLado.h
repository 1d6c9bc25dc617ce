#pragma once

#include <QString>

#include <cstdint>

// What sits beside a database's name before SQLite opens it (to read it, to write it, or to make a
// new file there): a write-ahead log ("-wal") or a hot journal ("-journal") that nobody has open and
// that holds something. SQLite applies such a file to whatever database has the name now, and a
// log a program left behind at a name is then applied to another school put there since, or to
// its own school after a later save made through another name (undoing that save), and a good
// school is damaged or rewritten.
//
// A connection that may write folds its log into the file after every commit (CADODatabase), so
// ORVO's own logs are empty but in the short moment of a save: a log with commits that nobody has
// open is the residue of a program stopped in a save, or another program's. Where ORVO held the
// school, its lock file stays behind too (CPosseEscrita::LinhasDeixadas) and names the file (its
// inode), the state of the file the log starts from (its size and the time of its last change) and
// whether a fold was under way. The verdict:
// - the lock file names another file: the log or journal is another database's, never applied;
// - a fold was under way: the file may be half written and only the log completes it: applied;
// - the file's state is not the one recorded: the file was written since through another name (or
//   replaced in place), and the log is older than that: never applied;
// - otherwise, and without ORVO's lock file (another program's log, or one left by the multi-user
//   set-up, which takes no hold), as SQLite does: applied.
// A file that is never applied is set aside under a name that says so (a program that may write
// the school), or the school is read without it (a reader); the user is told which file and why.
class CFicheirosAoLado {
public:
    struct SExame {
        enum class EVeredicto {
            // Nothing beside the name holds anything, or somebody has it open (SQLite shares it).
            Nada,
            // Applied by SQLite, as it would be.
            Aplica,
            // Never applied (see the class).
            Alheio,
        };
        EVeredicto veredicto = EVeredicto::Nada;
        // The log or journal judged, and what it is, so that only that file is set aside.
        QString ficheiro;
        std::uint64_t dispositivo = 0;
        std::uint64_t inode = 0;
        bool diario = false;
        // Alheio: another database's (else older than a later save, or the school replaced in place).
        bool outraBase = false;
    };

    // Looks at what is beside the database's name (its links followed); changes nothing.
    static SExame Examina(const QString& caminho);
    // Sets the file judged Alheio aside: renamed "<file>.posto-de-parte-<date and time>" beside it,
    // when it is still the file examined and nobody has it open. The words that tell the user; a
    // CADOException with the words of the refusal where it cannot be set aside.
    static QString PoeDeParte(const QString& caminho, const SExame& exame);
    // Why the file is not applied, in the user's words.
    static QString Motivo(const QString& caminho, const SExame& exame);
};
