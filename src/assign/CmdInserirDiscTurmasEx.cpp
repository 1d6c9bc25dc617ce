/*
 * Adds a shared subject to the document and takes it out by label. m_bPropria follows the object:
 * true from construction until Do hands it over, and true again once Undo has taken it back, so
 * the destructor deletes it only while the document does not have it. A new Do can add the same
 * object again.
 */
#include "assign/CmdInserirDiscTurmasEx.h"

#include "assign/AtribDoc.h"
#include "assign/AtribRegras.h"
#include "model/DiscTurmas.h"
#include "store/TabHora.h"

CCmdInserirDiscTurmasEx::CCmdInserirDiscTurmasEx(CAtribDoc* doc, const QString& disciplina, LessonType tipo,
                                                 const QString& nomeTurno, int numAulas, double horas,
                                                 int alunos, bool opcao, const QString& sala)
    : COrvoCommandEx(doc), m_sDescricao(RotuloAtribuicao(disciplina, nomeTurno, tipo)) {
    TabHora* tab = doc->GetTabHora();
    Disciplina* registo = tab ? tab->GetDisciplina(disciplina) : nullptr;
    // With the label already present or the subject unknown no object is made, and Do returns
    // without effect.
    if (doc->FindDiscTurmas(m_sDescricao) || !registo)
        return;
    const int divisao = doc->GetNumDivisao(doc->GetNumEpoca(), QString(), disciplina, tipo, nomeTurno);
    m_pDiscTurmas = new DiscTurmas(tab->GetSolucao(), registo, tipo, divisao, alunos, horas, numAulas, opcao,
                                   sala.isEmpty() ? nullptr : tab->GetSalaHorario(sala), nomeTurno);
    m_bPropria = true;
}

CCmdInserirDiscTurmasEx::~CCmdInserirDiscTurmasEx() {
    if (m_bPropria)
        delete m_pDiscTurmas;
}

void CCmdInserirDiscTurmasEx::Do() {
    COrvoCommandEx::Do();
    // Looked up again because another command may have added the label since construction. This
    // one then keeps its object and does not reach m_bDone.
    if (!m_pDiscTurmas || !m_bPropria || m_pDoc->FindDiscTurmas(m_sDescricao))
        return;
    m_pDoc->AddDiscTurmas(m_pDiscTurmas);
    m_bPropria = false;
    m_pDoc->SetDiscTurmasActual(m_pDiscTurmas);
    m_bDone = true;
}

void CCmdInserirDiscTurmasEx::Undo() {
    COrvoCommandEx::Undo();
    if (m_sDescricao.isEmpty() || !m_bDone)
        return;
    if (DiscTurmas* retirada = m_pDoc->FindDiscTurmas(m_sDescricao)) {
        m_pDoc->RemoveDiscTurmas(m_sDescricao);
        // What the document no longer holds is the command's, whichever object it is now.
        if (m_bPropria && retirada != m_pDiscTurmas)
            delete m_pDiscTurmas;
        // If Do gave A and the document now holds B under the label, the command takes B and a
        // later Do adds B.
        m_pDiscTurmas = retirada;
        m_bPropria = true;
        m_bUndone = true;
    }
}
