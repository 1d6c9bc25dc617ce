#pragma once

#include <QString>

// Orders texts as Portuguese readers expect ("Álvaro" before "Bruno" before "Zé"), for every
// list and tree of the desktop that sorts its labels. Only for the user-interface thread.
class CColadorPt {
public:
    // Negative, zero or positive as a sorts before, with or after b.
    static int Compara(const QString& a, const QString& b);
    static bool Antes(const QString& a, const QString& b) { return Compara(a, b) < 0; }
};
