/*
 * Holds no removal logic of its own: the constructor makes one single-assignment command per
 * match, and Do and Undo run them as parts. With no match there are no parts, and the command
 * still counts as done.
 */
#include "assign/CmdRetirarDocenteDiscTurmaEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdRetirarDocenteDiscAtribEx.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

CCmdRetirarDocenteDiscTurmaEx::CCmdRetirarDocenteDiscTurmaEx(CAtribDoc* doc, int numero,
                                                             const QString& descricao)
    : COrvoCommandEx(doc) {
    const ProfessorHorario* professor = doc->FindProfessorHorario(numero);
    if (!professor)
        return;
    const std::vector<DiscAtrib*>& discs = professor->GetDiscAtribs();
    // Building a part reads the teacher's list without changing it, so the iterators stay valid;
    // the links are cut later, in Do.
    for (auto it = discs.rbegin(); it != discs.rend(); ++it) {
        if ((*it)->GetNome() == descricao && (*it)->GetTurma())
            AddParte(std::make_unique<CCmdRetirarDocenteDiscAtribEx>(doc, numero, descricao,
                                                                     (*it)->GetTurma()->GetNome()));
    }
}

void CCmdRetirarDocenteDiscTurmaEx::Do() {
    COrvoCommandEx::Do();
    DoPartes();
    m_bDone = true;
}

void CCmdRetirarDocenteDiscTurmaEx::Undo() {
    COrvoCommandEx::Undo();
    UndoPartes();
    m_bUndone = true;
}
