#pragma once

// The document of one timetable window as the lesson operations and their undo records see it:
// its modified flag, the flag that another class's window changed it through a subject group,
// and the selection of its views. The timetable windows implement it; the store and the records
// only point at documents they are handed (none in batch runs and tools).
class CDocumentoHorario {
public:
    virtual ~CDocumentoHorario() = default;

    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modificado) = 0;
    // An undo puts back the modified state the document had before the edit. A document that a
    // change no undo takes back has marked (a teacher's note, the legend shown or dragged away)
    // stays modified until it is saved: the mark is never cleared while the window differs from
    // what is stored.
    virtual void RepoeModificado(bool modificado) { SetModifiedFlag(modificado); }
    // Set when an edit made in another class's window changed this class's timetable.
    virtual bool IsGrupoAlterado() const = 0;
    virtual void SetGrupoAlterado(bool alterado) = 0;
    // Moves the selection of the document's views to the cell (day and hour, 1-based).
    virtual void SelecionaHoraViews(int dia, int hora) = 0;
};
