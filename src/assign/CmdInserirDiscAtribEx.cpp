/*
 * Creates an assignment and hands it to a class, either from single values or as a copy of one
 * from another class. Both constructors build the object at once, with no class, and let AddPartes
 * see to a missing class or shared subject. Do runs the parts, offers the object to the class and,
 * once it is accepted, writes the rows; m_bEntregue marks that moment and ends the command's
 * ownership. Undo removes the assignment the document holds under the label, then undoes the
 * parts.
 */
#include "assign/CmdInserirDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "assign/AtribRegras.h"
#include "assign/CmdInserirDiscTurmasEx.h"
#include "assign/CmdInserirTurmaEx.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

CCmdInserirDiscAtribEx::CCmdInserirDiscAtribEx(CAtribDoc* doc, const QString& disciplina,
                                               const QString& turma, LessonType tipo,
                                               const QString& nomeTurno, int numAulas, double horas,
                                               int alunos, bool opcao, const QString& sala)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(RotuloAtribuicao(disciplina, nomeTurno, tipo)) {
    TabHora* tab = doc->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetCurrentEpoca() : nullptr;
    Disciplina* registo = tab ? tab->GetDisciplina(disciplina) : nullptr;
    // m_pNova stays null without a current epoch, for an unknown subject or when the class already
    // has this label. Do then takes its refusal path and undoes the parts.
    if (epoca && registo && !doc->FindDiscAtrib(m_sDescricao, turma)) {
        const int divisao = doc->GetNumDivisao(epoca->GetNumEpoca(), turma, disciplina, tipo, nomeTurno);
        m_pNova =
            new DiscAtrib(tab->GetSolucao(), registo, sala.isEmpty() ? nullptr : tab->GetSalaHorario(sala),
                          tipo, divisao, numAulas, horas, alunos, -1, epoca->GetNumero_Dias(),
                          epoca->GetNumero_Horas(), nullptr, opcao, nomeTurno, 0);
        // Lengths are worked out from the epoch, the hours and the number of lessons; the copying
        // constructor takes the source's lengths instead.
        for (unsigned d : DuracoesAulas(epoca->GetTempos_Hora(), horas, numAulas))
            m_pNova->AddDuracao(d);
        // The assignment's own label: an unnamed division above 0 is named by its number.
        m_sDescricao = m_pNova->GetNome();
    }
    // Comes after the label has its final value, because AddPartes looks the shared subject up by
    // it.
    AddPartes(disciplina, tipo, nomeTurno, numAulas, horas, alunos, opcao, sala);
}

CCmdInserirDiscAtribEx::CCmdInserirDiscAtribEx(CAtribDoc* doc, const DiscAtrib* origem, const QString& turma)
    : COrvoCommandEx(doc), m_sTurma(turma) {
    if (!origem)
        return;
    m_sDescricao = origem->GetNome();
    TabHora* tab = doc->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetCurrentEpoca() : nullptr;
    // No test here for an assignment with this label in the target: in a copy of a whole class the
    // old one is still there now and goes when the earlier delete part runs.
    if (epoca && tab->GetDisciplina(origem->GetSiglaDisciplina())) {
        // The division number is the source's, not a newly asked one, so that the label stays
        // equal to m_sDescricao. Days and hours come from the current epoch, not from the source.
        m_pNova = new DiscAtrib(tab->GetSolucao(), origem->GetDisciplina(), origem->GetSalaPreferencial(),
                                origem->GetTipoAula(), origem->GetNumDivisao(), origem->GetNumAulas(),
                                origem->GetHorasMax(), origem->GetAlunos(), origem->GetCor(),
                                epoca->GetNumero_Dias(), epoca->GetNumero_Horas(), nullptr, origem->IsOpcao(),
                                origem->GetNomeTurno(), 0);
        m_pNova->SetDuracoes(origem->GetDuracoes());
    }
    const SalaHorario* sala = origem->GetSalaPreferencial();
    AddPartes(origem->GetSiglaDisciplina(), origem->GetTipoAula(), origem->GetNomeTurno(),
              origem->GetNumAulas(), origem->GetHorasMax(), origem->GetAlunos(), origem->IsOpcao(),
              sala ? sala->GetNome() : QString());
}

CCmdInserirDiscAtribEx::~CCmdInserirDiscAtribEx() {
    ApagaPartes();
    // Covers a command that never ran or was refused; an accepted assignment is not deleted here.
    if (!m_bEntregue)
        delete m_pNova;
}

void CCmdInserirDiscAtribEx::AddPartes(const QString& disciplina, LessonType tipo, const QString& nomeTurno,
                                       int numAulas, double horas, int alunos, bool opcao,
                                       const QString& sala) {
    // Both tests see the document as it is at construction. For the shared subject that is enough,
    // because CCmdInserirDiscTurmasEx looks again in its own Do: two commands built while the same
    // one was missing add it once.
    if (!m_pDoc->FindTurmaHorario(m_sTurma))
        AddParte(std::make_unique<CCmdInserirTurmaEx>(m_pDoc, m_sTurma));
    if (!m_pDoc->FindDiscTurmas(m_sDescricao))
        AddParte(std::make_unique<CCmdInserirDiscTurmasEx>(m_pDoc, disciplina, tipo, nomeTurno, numAulas,
                                                           horas, alunos, opcao, sala));
}

void CCmdInserirDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    DoPartes();
    // Looked up after DoPartes, since a part may just have inserted the class.
    TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_sTurma);
    if (m_bEntregue)
        return;
    if (!m_pNova || !turma || !m_pDoc->InsertDiscAtrib(turma, m_pNova)) {
        // Refused: the class and the subject's classes brought in for it go back out, as the user
        // found them.
        UndoPartes();
        return;
    }
    // Set as soon as the class has the object, so that the destructor cannot delete it from under
    // the class.
    m_bEntregue = true;
    // Rows stored for this assignment before it was given (its forbidden hours, its legend) are
    // its own, as a load of the term would read them.
    m_pDoc->GetTabHora()->CarregaLinhasDisciplina(m_pNova);
    m_pDoc->SaveDiscAtrib(m_pNova, true);
    m_pDoc->SetTurmaActual(turma);
    m_pDoc->SetDiscAtribActual(m_pNova);
    m_bDone = true;
}

void CCmdInserirDiscAtribEx::LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const {
    // Nothing is reported before a completed Do, and the object comes from the document, since
    // that is the one Undo removes.
    if (const DiscAtrib* disc = m_bDone ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr)
        horarios.push_back(disc);
    COrvoCommandEx::LibertadosAoDesfazer(horarios);
}

void CCmdInserirDiscAtribEx::Undo() {
    COrvoCommandEx::Undo();
    // A refused Do has already undone its parts, so there is nothing left to reverse.
    if (!m_bDone)
        return;
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!disc)
        return;
    // The rows go while the assignment is still in the document and linked to its class.
    m_pDoc->DeleteDiscAtrib(disc);
    // Read before the removal, for the fallback that takes the assignment out of its class
    // directly.
    TurmaHorario* turma = disc->GetTurma();
    // Out of the class even when no shared subject names it any longer.
    if (!m_pDoc->RemoveDiscAtrib(disc) && turma)
        turma->RemoveDiscAtrib(disc, true);
    // The assignment is no longer to be used through this pointer; m_bEntregue stays true.
    m_pNova = nullptr;
    m_pDoc->SetTurmaActual(m_sTurma);
    m_pDoc->SetDiscAtribActual(QString(), QString());
    // Last, so that the class and the shared subject go only after the assignment that ties them
    // together.
    UndoPartes();
    m_bUndone = true;
}
