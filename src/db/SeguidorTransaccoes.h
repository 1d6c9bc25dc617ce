#pragma once

class CADODatabase;

// Follows the transactions of one connection (CADODatabase::Connection::seguidor): each level as it
// begins (1 is the outermost, the others savepoints) and as it ends, kept (a savepoint released into
// the level around it, the outermost committed) or undone; and, inside the outermost level just
// before its COMMIT, the moment when a read on the connection sees exactly what the commit makes
// lasting and no other program can change it. What the transaction writes is known to last only
// once the outermost level has ended kept. Called on the thread that runs the transaction; it may
// read there, and must write nothing.
class CSeguidorTransaccoes {
public:
    virtual ~CSeguidorTransaccoes() = default;
    virtual void NivelIniciado(int nivel) = 0;
    virtual void AntesDoCommit(CADODatabase* db) = 0;
    virtual void NivelTerminado(int nivel, bool mantido) = 0;
};
