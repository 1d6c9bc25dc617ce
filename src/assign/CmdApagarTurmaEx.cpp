/*
 * Takes a class out of the document and can bring the same object back. The constructor records
 * what Undo must link again and builds the parts, one for the preferences and one per assignment.
 * Do runs the parts before it removes the timetable, and Undo puts the timetable back before it
 * undoes them. m_bPropria tells whether m_pTurma is the command's, and the destructor and Retidos
 * go by it.
 */
#include "assign/CmdApagarTurmaEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdApagarDiscAtribEx.h"
#include "assign/CmdApagarPrefsEx.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

namespace {

int NumeroDocente(const ProfessorHorario* p) {
    return p ? p->GetNumero() : 0;
}

} // namespace

CCmdApagarTurmaEx::CCmdApagarTurmaEx(CAtribDoc* doc, const QString& sigla)
    : COrvoCommandEx(doc), m_sTurma(sigla) {
    m_pTurma = doc->FindTurmaHorario(sigla);
    if (!m_pTurma)
        return;
    // Kept as numbers, with 0 for a vacant post, and looked up again in Undo, since a teacher's
    // timetable may have been replaced by then.
    m_nDirector = NumeroDocente(m_pTurma->GetDirector());
    m_nSecretario1 = NumeroDocente(m_pTurma->GetSecretario1());
    m_nSecretario2 = NumeroDocente(m_pTurma->GetSecretario2());
    m_bAlterado = m_pTurma->IsAlterado();
    if (m_pTurma->GetCurso()) {
        m_nCodigoCurso = m_pTurma->GetCodigoCurso();
        m_nAnoCurso = m_pTurma->GetAnoCurso();
    }
    AddParte(std::make_unique<CCmdApagarPrefsEx>(doc, m_pTurma));
    for (const DiscAtrib* disc : m_pTurma->GetDiscAtribs())
        AddParte(std::make_unique<CCmdApagarDiscAtribEx>(doc, disc->GetNome(), sigla));
}

CCmdApagarTurmaEx::~CCmdApagarTurmaEx() {
    ApagaPartes();
    if (m_bPropria)
        delete m_pTurma;
}

void CCmdApagarTurmaEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pTurma)
        return;
    DoPartes();
    // Ownership moves only when the document really gave the timetable up.
    if (m_pDoc->RemoveTurmaHorario(m_sTurma, false))
        m_bPropria = true;
    m_pDoc->DeleteTurma(m_sTurma);
    m_bDone = true;
}

void CCmdApagarTurmaEx::Libertados(std::vector<const TemHorario*>& horarios) const {
    // Only while the document holds this very object; once it is out, Retidos reports it.
    if (m_pTurma && m_pDoc->FindTurmaHorario(m_sTurma) == m_pTurma)
        Junta(horarios, m_pTurma);
    COrvoCommandEx::Libertados(horarios);
}

void CCmdApagarTurmaEx::Retidos(std::vector<const TemHorario*>& horarios) const {
    if (m_bPropria)
        Junta(horarios, m_pTurma);
    COrvoCommandEx::Retidos(horarios);
}

void CCmdApagarTurmaEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_pTurma || m_pDoc->FindTurmaHorario(m_sTurma) || !m_bDone)
        return;
    // Needed before the parts: the preferences part finds the class by name in the document and
    // would otherwise restore nothing.
    m_pDoc->AddTurmaHorario(m_pTurma);
    m_bPropria = false;
    UndoPartes();
    if (m_nCodigoCurso > 0) {
        if (CCurso* curso = m_pDoc->GetTabHora()->GetCurso(m_nCodigoCurso))
            m_pTurma->SetCurso(m_nCodigoCurso, curso, m_nAnoCurso);
    }
    m_pTurma->SetDirector(
        m_pDoc->FindProfessorHorario(m_nDirector), m_pDoc->FindProfessorHorario(m_nSecretario1),
        m_pDoc->FindProfessorHorario(m_nSecretario2), m_pTurma->GetSalaReuniao(), m_pTurma->GetOrdem());
    // After the parts and SetDirector, so that they cannot change the restored flag, and before
    // the save.
    m_pTurma->SetAlterado(m_bAlterado);
    m_pDoc->SaveTurma(m_pTurma);
    m_pDoc->SetTurmaActual(m_pTurma);
    m_bUndone = true;
}
