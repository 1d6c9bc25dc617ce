#pragma once

#include <QList>
#include <QString>

#include <memory>

class CCmdHorario;
class CDocumentoHorario;
class TurmaHorario;

// What the lesson operations need of the main frame: its undo stack of timetable edits, its
// timetable windows and the session. The application's main frame implements it and hands it to
// the store (TabHora::SetFrame); without one (batch runs, tools) records are dropped and nobody
// else edits.
class CFrameHorario {
public:
    virtual ~CFrameHorario() = default;

    // Takes the record onto the undo stack.
    virtual void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) = 0;
    // Drops every record: the solution they point into is about to be rebuilt or replaced.
    virtual void ClearCmdHorario() = 0;
    // Redraws the grid views of every timetable document but the given one (none: all).
    virtual void UpdateHorarioViews(CDocumentoHorario* excepto) = 0;
    // The document of the class's timetable window, opening the window when it is not open; it
    // never activates the window. Null when no window can be opened.
    virtual CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma) = 0;
    // The session's users that hold the class in the term; true when the request succeeded.
    // Without a networked session: true and nobody.
    virtual bool GetClassUsersList(QList<unsigned>* ids, const QString& turma, int numEpoca) = 0;
    // The school's file has a new name (renamed or moved while open): whatever shows it follows.
    virtual void BaseDadosMudouDeNome() {}
};
