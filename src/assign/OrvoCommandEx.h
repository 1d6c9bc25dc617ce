#pragma once

#include "assign/DiarioEscritas.h"

#include <memory>
#include <vector>

class CAtribDoc;
class TemHorario;

// One undoable change of the assignment document: Do carries it out once, in the model and in
// the database (through the document's write operations), and Undo, at most once, puts both
// back. A command names the records it acts on by their keys (class sigla, teacher number,
// assignment label and class, shared-subject label, group name) and finds them again through the
// document's look-ups when it runs; what it must restore it keeps as snapshots.
//
// A composite owns its parts, built with it: Do runs them first to last, Undo last to first.
// Run from the undo list, Undo changes the model only: the rows come back from the journal of
// the Do (GetDiario), exactly as they were.
// Every Do and Undo begins by clearing the document's current selection; a command then selects
// the records it changed.
class COrvoCommandEx {
public:
    explicit COrvoCommandEx(CAtribDoc* doc);
    COrvoCommandEx(const COrvoCommandEx&) = delete;
    COrvoCommandEx& operator=(const COrvoCommandEx&) = delete;
    // Deletes the parts, the last first.
    virtual ~COrvoCommandEx();

    virtual void Do();
    virtual void Undo();
    // Set by a Do that changed the model.
    bool IsDone() const { return m_bDone; }
    // Set by an Undo that restored something.
    bool IsUndone() const { return m_bUndone; }

    // The timetables that Do would take out of memory: freed at once (an assignment) or kept by
    // the command until the undo list goes (a class, a teacher); a class with its assignments.
    // Asked before Do, so that no other window is left holding one. The parts' by default.
    virtual void Libertados(std::vector<const TemHorario*>& horarios) const;
    // The same for Undo (what an insert made goes again); the parts' by default.
    virtual void LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const;
    // The timetables the command keeps now, out of the document and of the solution, until its
    // Undo gives them back or it is deleted with them. The parts' by default.
    virtual void Retidos(std::vector<const TemHorario*>& horarios) const;

    CAtribDoc* GetDocument() const { return m_pDoc; }
    // The rows that the Do of this command (a command of the undo list, with its parts) changed,
    // as they were before: "A&nular" puts them back.
    CDiarioEscritas& GetDiario() { return m_Diario; }

protected:
    void AddParte(std::unique_ptr<COrvoCommandEx> parte);
    void DoPartes();
    void UndoPartes();
    // Deletes the parts now, the last first; for a command that deletes what its parts point at.
    void ApagaPartes();
    const std::vector<std::unique_ptr<COrvoCommandEx>>& GetPartes() const { return m_Partes; }
    // The timetable, and a class's assignments with it.
    static void Junta(std::vector<const TemHorario*>& horarios, const TemHorario* horario);

    CAtribDoc* m_pDoc = nullptr;
    bool m_bUndone = false;
    bool m_bDone = false;

private:
    std::vector<std::unique_ptr<COrvoCommandEx>> m_Partes;
    CDiarioEscritas m_Diario;
};
