/*
 * Puts the timetable of a stored class into the document and takes it out again. The constructor
 * looks up the class and its course in the store; Do registers the timetable, and Undo finds it
 * again by the class name, so no timetable pointer is held between the two.
 */
#include "assign/CmdInserirTurmaEx.h"

#include "assign/AtribDoc.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

CCmdInserirTurmaEx::CCmdInserirTurmaEx(CAtribDoc* doc, const QString& sigla)
    : COrvoCommandEx(doc), m_sTurma(sigla) {
    TabHora* tab = doc->GetTabHora();
    if (!tab || sigla.isEmpty())
        return;
    m_pTurma = tab->GetTurma(sigla);
    tab->GetCursoTurma(sigla, m_nCodigoCurso, m_nAnoCurso);
}

void CCmdInserirTurmaEx::Do() {
    COrvoCommandEx::Do();
    // When the document already has this timetable, m_bDone stays false and Undo leaves it alone.
    if (m_sTurma.isEmpty() || !m_pTurma || m_pDoc->FindTurmaHorario(m_sTurma))
        return;
    // One the document kept aside (a window may show it) is taken back rather than doubled.
    TurmaHorario* turma = m_pDoc->HorarioParaTurma(m_pTurma, m_bGuardada);
    if (!turma)
        return;
    if (m_nCodigoCurso > 0) {
        if (CCurso* curso = m_pDoc->GetTabHora()->GetCurso(m_nCodigoCurso))
            turma->SetCurso(m_nCodigoCurso, curso, m_nAnoCurso);
    }
    m_pDoc->AddTurmaHorario(turma);
    m_pDoc->AcrescentaTurma(turma);
    m_pDoc->SetTurmaActual(turma);
    m_bDone = true;
}

void CCmdInserirTurmaEx::LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const {
    if (m_bDone && !m_bGuardada)
        Junta(horarios, m_pDoc->FindTurmaHorario(m_sTurma));
}

void CCmdInserirTurmaEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_bDone)
        return;
    TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_sTurma);
    // The second argument is false for a timetable that was kept aside, because the same pointer
    // is handed back to the document right after.
    if (turma && m_pDoc->RemoveTurmaHorario(m_sTurma, !m_bGuardada)) {
        if (m_bGuardada)
            m_pDoc->GuardaTurmaHorario(turma);
        m_pDoc->DeleteTurma(m_sTurma);
        m_bUndone = true;
    }
}
