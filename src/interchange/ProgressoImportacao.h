#pragma once

#include "interchange/AndamentoLeitura.h"
#include "store/AndamentoConstrucao.h"

#include <QString>

#include <functional>

// What an import from an outside platform tells the window while it runs, and how the window
// stops it. The window implements it (a modal dialog with the step, the count of records and
// "Cancelar"); without one the import runs as before, to its end.
//
// The open term's model, built again before the files are read, after the commit and after a
// cancel or a failure, tells its way here too (Constroi): those builds are steps of the import.
//
// Threads: the files are read and parsed by the work given to Executa, on a thread of its own,
// while the window's thread waits in Executa with its events running; Leitura and IsCancelado may
// be called from that thread and must not block. Everything else (Etapa, Registo, Linha,
// Constroi, Irrevogavel) comes from the window's thread, which writes the database and the open
// term: Etapa, Registo, Linha and Constroi may let the window repaint and take the click on
// "Cancelar", and must not start anything that changes the data store.
class CProgressoImportacao : public CAndamentoConstrucao {
public:
    virtual ~CProgressoImportacao() = default;

    // A new step, in the system's words ("A ler o ficheiro salas.xml", ...).
    virtual void Etapa(const QString& texto) = 0;
    // How far the reading of a file has gone: its units of work, and the bytes the parser read.
    virtual void Leitura(const SAndamentoLeitura& andamento) = 0;
    // One more record of the files written.
    virtual void Registo() = 0;
    // One more row of a record about to be written: however many rows one record writes, the
    // window goes on repainting and its "Cancelar" is seen before the next row.
    virtual void Linha() = 0;
    // Whether the user has asked the import to stop.
    virtual bool IsCancelado() const = 0;
    // The import is written for good: from here on it can no longer be stopped.
    virtual void Irrevogavel() = 0;
    // Runs the work on a thread of its own and returns once it has ended.
    virtual void Executa(const std::function<void()>& trabalho) = 0;
};

// Thrown between two rows when the user has asked the import to stop: the import rolls back
// and puts memory back as it was; nothing is said. No reader's handler catches it.
struct CImportCancelada {};
