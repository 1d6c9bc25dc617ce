/*
 * Brings a teacher's timetable into the document and takes it out again. One already there is just
 * made current; otherwise HorarioParaDocente supplies it, from the solution or as the command's
 * own. m_bDaSolucao, m_bAdicionou and m_bPropria together decide whether Undo returns it, takes it
 * back or leaves it.
 */
#include "assign/CmdInserirDocenteEx.h"

#include "assign/AtribDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "store/TabHora.h"

CCmdInserirDocenteEx::CCmdInserirDocenteEx(CAtribDoc* doc, int numero) : COrvoCommandEx(doc) {
    Professor* professor = doc->GetTabHora() ? doc->GetTabHora()->GetProfessor(numero) : nullptr;
    if (!professor)
        return;
    m_nNumero = professor->GetNumero();
    m_pProfessor = doc->FindProfessorHorario(m_nNumero);
    if (!m_pProfessor) {
        m_pProfessor = doc->HorarioParaDocente(professor, m_bDaSolucao);
        // A timetable from the solution is never the command's to delete.
        m_bPropria = m_pProfessor != nullptr && !m_bDaSolucao;
    }
}

CCmdInserirDocenteEx::~CCmdInserirDocenteEx() {
    if (m_bPropria) {
        // Told before the delete, while the pointer is still valid.
        m_pDoc->EsqueceProfessor(m_pProfessor);
        delete m_pProfessor;
    }
}

void CCmdInserirDocenteEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pProfessor)
        return;
    // A teacher found here is not added, so m_bAdicionou stays false and Undo leaves him in place.
    if (!m_pDoc->FindProfessorHorario(m_nNumero)) {
        m_pDoc->AddProfessorHorario(m_pProfessor);
        m_bAdicionou = true;
        m_bPropria = false;
    }
    m_pDoc->SetProfessorActual(m_pProfessor);
    m_bDone = true;
}

void CCmdInserirDocenteEx::LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const {
    // The one Undo takes out for good (one from the solution goes back there).
    if (m_bAdicionou && !m_bDaSolucao && m_pDoc->FindProfessorHorario(m_nNumero) == m_pProfessor &&
        m_pProfessor->GetNumServicos() == 0)
        horarios.push_back(m_pProfessor);
}

void CCmdInserirDocenteEx::Undo() {
    COrvoCommandEx::Undo();
    ProfessorHorario* noDocumento = m_pDoc->FindProfessorHorario(m_nNumero);
    if (m_bAdicionou && noDocumento == m_pProfessor && m_bDaSolucao) {
        // The solution's timetable goes back there, with what it holds of other classes.
        m_pDoc->DevolveProfessorHorario(m_nNumero);
        m_bAdicionou = false;
    } else if (m_bAdicionou && noDocumento == m_pProfessor && m_pProfessor->GetNumServicos() == 0) {
        // With services he stays in the document: m_bPropria remains false and the destructor does
        // not delete him.
        m_pDoc->RemoveProfessorHorario(m_nNumero);
        m_bPropria = true;
        m_bAdicionou = false;
    }
    m_bUndone = true;
}
