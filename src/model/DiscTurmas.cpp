/*
 * Keeps the values of one subject together with the list of classes that take it, and answers
 * whether it corresponds to another joint subject, to an assignment or to a given key. The list
 * starts empty, or with the class of the assignment it is built from, and then changes by class
 * name through AddTurma and RemoveTurma.
 */
#include "model/DiscTurmas.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/TurmaHorario.h"

#include <algorithm>

DiscTurmas::DiscTurmas(CSolucaoHorario* owner, Disciplina* disciplina, LessonType tipo, int numDivisao,
                       int alunos, double horasMax, int numAulas, bool opcao, SalaHorario* salaPreferencial,
                       const QString& nomeTurno)
    : TemHorario(0, 0, TIPO_DISCIPLINA, owner), m_pDisciplina(disciplina), m_TipoAula(tipo),
      m_NumDivisao(numDivisao), m_NomeTurno(nomeTurno), m_Alunos(alunos), m_HorasMax(horasMax),
      m_NumAulas(numAulas), m_bOpcao(opcao), m_pSalaPreferencial(salaPreferencial) {}

// The base is built afresh with only the owner taken from the other object. The copy has its own
// list, but its entries point to the same classes.
DiscTurmas::DiscTurmas(const DiscTurmas& other)
    : TemHorario(0, 0, TIPO_DISCIPLINA, other.GetOwner()), m_pDisciplina(other.m_pDisciplina),
      m_TipoAula(other.m_TipoAula), m_NumDivisao(other.m_NumDivisao), m_NomeTurno(other.m_NomeTurno),
      m_Alunos(other.m_Alunos), m_HorasMax(other.m_HorasMax), m_NumAulas(other.m_NumAulas),
      m_bOpcao(other.m_bOpcao), m_pSalaPreferencial(other.m_pSalaPreferencial), m_Turmas(other.m_Turmas),
      m_Nome(other.m_Nome) {}

DiscTurmas* DiscTurmas::DiscTurmasDeDisc(const DiscAtrib* disc) {
    auto* turmas =
        new DiscTurmas(disc->GetOwner(), disc->GetDisciplina(), disc->GetTipoAula(), disc->GetNumDivisao(),
                       disc->GetAlunos(), disc->GetHorasMax(), disc->GetNumAulas(), disc->IsOpcao(),
                       disc->GetSalaPreferencial(), disc->GetNomeTurno());
    // An assignment without a class gives an empty list, so no null pointer gets into the name
    // searches below.
    if (disc->GetTurma())
        turmas->m_Turmas.push_back(disc->GetTurma());
    return turmas;
}

QString DiscTurmas::GetSiglaDisciplina() const {
    return m_pDisciplina ? m_pDisciplina->GetSigla() : QString();
}

QString DiscTurmas::GetNome() const {
    // The name is rebuilt on each call, so it follows the subject's current code; "MAT" with turn
    // "T1" gives "MAT - T1" plus the type's suffix.
    m_Nome = GetSiglaDisciplina();
    if (!m_NomeTurno.isEmpty())
        m_Nome += QStringLiteral(" - ") + m_NomeTurno;
    m_Nome += m_TipoAula.GetSufixo();
    return m_Nome;
}

bool DiscTurmas::IsMesmaDiscTurmas(const DiscTurmas* other) const {
    // Classes count by number only, and the division is not compared.
    return other && GetNome() == other->GetNome() && m_Turmas.size() == other->m_Turmas.size();
}

bool DiscTurmas::IsSameDisc(const DiscAtrib* disc) const {
    // Here the turn name tells divisions apart, whereas Matches uses the division number.
    return disc && GetSiglaDisciplina() == disc->GetSiglaDisciplina() && m_TipoAula == disc->GetTipoAula() &&
           m_NomeTurno == disc->GetNomeTurno();
}

bool DiscTurmas::Matches(const QString& sigla, LessonType tipo, int numDivisao) const {
    return GetSiglaDisciplina() == sigla && m_TipoAula == tipo && m_NumDivisao == numDivisao;
}

void DiscTurmas::AddTurma(TurmaHorario* turma) {
    const QString nome = turma->GetNome();
    // Duplicates are judged by name, so a different object with a name already listed is not
    // added.
    if (std::none_of(m_Turmas.begin(), m_Turmas.end(),
                     [&nome](const TurmaHorario* t) { return t->GetNome() == nome; }))
        m_Turmas.push_back(turma);
}

void DiscTurmas::RemoveTurma(const QString& nome) {
    auto it = std::find_if(m_Turmas.begin(), m_Turmas.end(),
                           [&nome](const TurmaHorario* t) { return t->GetNome() == nome; });
    // An unknown name changes nothing; otherwise just the pointer leaves the list.
    if (it != m_Turmas.end())
        m_Turmas.erase(it);
}
