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
    if (m_sTurma.isEmpty() || !m_pTurma || m_pDoc->FindTurmaHorario(m_sTurma))
        return;
    TurmaHorario* turma = m_pDoc->CriaTurmaHorario(m_pTurma);
    if (!turma)
        return;
    if (m_nCodigoCurso > 0) {
        if (CCurso* curso = m_pDoc->GetTabHora()->GetCurso(m_nCodigoCurso))
            turma->SetCurso(m_nCodigoCurso, curso, m_nAnoCurso);
    }
    // The class may have rows stored from before (its director and secretaries, meeting room,
    // order, legend, forbidden hours): the timetable takes them as the load would, and they stay
    // as they are; the term save writes these tables from the timetable.
    TabHora* tab = m_pDoc->GetTabHora();
    tab->CarregaLinhasTurma(turma, [this, tab](int numero) {
        ProfessorHorario* professor = m_pDoc->FindProfessorHorario(numero);
        return professor ? professor : tab->GetProfessorHorario(numero);
    });
    m_pDoc->AddTurmaHorario(turma);
    m_pDoc->AcrescentaTurma(turma);
    m_pDoc->SetTurmaActual(turma);
    m_bDone = true;
}

void CCmdInserirTurmaEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_bDone)
        return;
    if (m_pDoc->RemoveTurmaHorario(m_sTurma, true)) {
        m_pDoc->DeleteTurma(m_sTurma);
        m_bUndone = true;
    }
}
