#pragma once

#include <QString>

#include <cstdint>

// What a file this process has open is now, whatever was done to its name meanwhile: found
// through the process's own descriptors of it (/proc/self/fd), never by the name it was opened by.
//
// A file renamed or moved to another folder of its disk keeps its descriptors, and the system
// tells the name each one leads to now; a file deleted, or moved to another disk (copied there and
// deleted here), has no name left on this disk (no link), though whatever has it open goes on
// reading and writing it until it closes it. Asking opens nothing: a stat and a readlink of a
// descriptor's entry, so that no lock of SQLite's on the file is ever released (the close of any
// descriptor of a database would release them all).
class CNomeAberto {
public:
    struct SEstado {
        // A descriptor of the file was found.
        bool aberto = false;
        // The file has no name left on its disk (deleted, or moved to another disk).
        bool semNome = false;
        // The name the descriptor leads to now, when it still leads to the file; empty when the
        // file has no name, or when the name it was opened by went and another name of it (a hard
        // link) cannot be told.
        QString caminho;
        // The file's size and the time of its last change, in nanoseconds.
        std::int64_t tamanho = 0;
        std::int64_t alteradoNs = 0;
    };

    // The file (device and inode) as this process's descriptors show it. `pista` is the descriptor
    // found last time, tried first, and set to the one found (-1 when none).
    static SEstado Procura(std::uint64_t dispositivo, std::uint64_t inode, int* pista = nullptr);
};
