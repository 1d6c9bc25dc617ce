/*
 * Swaps the preferences of a class or an assignment for those of a source, by way of two
 * timetables that hold nothing else: m_pOrigem, filled at construction, and m_pAnteriores, filled
 * by Do. The constructor used fixes m_bDisciplina, which then selects the lookup in Alvo, the
 * table in Tabela and the type of the casts, so the three agree. The target is looked up when a
 * run needs it, so the command can be built before the target exists.
 */
#include "assign/CmdCopiarPrefsEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

namespace {

// A timetable of the class that holds only the source's prohibitions and choices.
std::unique_ptr<TemHorario> PreferenciasTurma(const TurmaHorario* turma) {
    auto copia = std::make_unique<TurmaHorario>(turma->GetOwner(), turma->GetTurma(), turma->GetNumDias(),
                                                turma->GetNumHoras());
    copia->CopyPreferencias(*turma);
    return copia;
}

// The same for an assignment; the copy belongs to no class, so that it never reaches one.
std::unique_ptr<TemHorario> PreferenciasDisc(const DiscAtrib* disc) {
    auto copia = std::make_unique<DiscAtrib>(
        disc->GetOwner(), disc->GetDisciplina(), nullptr, disc->GetTipoAula(), disc->GetNumDivisao(),
        disc->GetNumAulas(), disc->GetHorasMax(), disc->GetAlunos(), disc->GetCor(), disc->GetNumDias(),
        disc->GetNumHoras(), nullptr, disc->IsOpcao(), disc->GetNomeTurno(), 0);
    copia->CopyPreferencias(*disc);
    return copia;
}

} // namespace

CCmdCopiarPrefsEx::CCmdCopiarPrefsEx(CAtribDoc* doc, const QString& turma, const TurmaHorario* origem)
    : COrvoCommandEx(doc), m_sTurma(turma) {
    if (origem)
        m_pOrigem = PreferenciasTurma(origem);
}

CCmdCopiarPrefsEx::CCmdCopiarPrefsEx(CAtribDoc* doc, const QString& descricao, const QString& turma,
                                     const DiscAtrib* origem)
    : COrvoCommandEx(doc), m_bDisciplina(true), m_sTurma(turma), m_sDescricao(descricao) {
    if (origem)
        m_pOrigem = PreferenciasDisc(origem);
}

CCmdCopiarPrefsEx::~CCmdCopiarPrefsEx() = default;

TemHorario* CCmdCopiarPrefsEx::Alvo() const {
    // Null when the document has no such target; Do and Undo both test for it.
    if (m_bDisciplina)
        return m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    return m_pDoc->FindTurmaHorario(m_sTurma);
}

const QString& CCmdCopiarPrefsEx::Tabela() const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const QString turmas = QStringLiteral("ProibicaoTurmas");
    static const QString disciplinas = QStringLiteral("ProibicaoDisciplinas");
    return m_bDisciplina ? disciplinas : turmas;
}

void CCmdCopiarPrefsEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pOrigem || m_pAnteriores)
        return;
    TemHorario* alvo = Alvo();
    if (!alvo)
        return;
    // Taken before the clear below, while the target still has its own marks. The casts hold
    // because Alvo chose the object by the same flag.
    m_pAnteriores = m_bDisciplina ? PreferenciasDisc(static_cast<DiscAtrib*>(alvo))
                                  : PreferenciasTurma(static_cast<TurmaHorario*>(alvo));
    // The target takes the source's marks in place of its own.
    alvo->ClearPreferencias();
    // If the source forbids hour 2 and the target hour 5, the clear drops 5, the copy brings 2 and
    // the save sees 2 alone. Undo takes the same steps with m_pAnteriores and ends with 5.
    alvo->CopyPreferencias(*m_pOrigem);
    m_pDoc->SavePreferencias(alvo, Tabela());
    if (m_bDisciplina)
        m_pDoc->SetDiscAtribActual(static_cast<DiscAtrib*>(alvo));
    else
        m_pDoc->SetTurmaActual(static_cast<TurmaHorario*>(alvo));
}

void CCmdCopiarPrefsEx::Undo() {
    COrvoCommandEx::Undo();
    // Without m_pAnteriores Do never reached a target, so there is nothing to put back.
    if (!m_pOrigem || !m_pAnteriores)
        return;
    if (TemHorario* alvo = Alvo()) {
        alvo->ClearPreferencias();
        alvo->CopyPreferencias(*m_pAnteriores);
        m_pDoc->SavePreferencias(alvo, Tabela());
        if (m_bDisciplina)
            m_pDoc->SetDiscAtribActual(static_cast<DiscAtrib*>(alvo));
        else
            m_pDoc->SetTurmaActual(static_cast<TurmaHorario*>(alvo));
    }
    // Set even when the target has since left the document and nothing was restored.
    m_bUndone = true;
}
