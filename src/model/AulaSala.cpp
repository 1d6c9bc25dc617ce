/*
 * Compares room lessons, writes their text and releases the room on the class side. The text is a
 * reservation's own words, or the subject with either its class or its teachers, as the term's
 * setting says.
 */
#include "model/AulaSala.h"

#include "model/Epoca.h"
#include "model/Links.h"

bool AulaSala::IsSame(const Obj* other) const {
    return Aula::IsSame(other) &&
           links::IsMesmaTurma(m_pTurma, static_cast<const AulaSala*>(other)->m_pTurma);
}

void AulaSala::GetTexto(QString& text) const {
    text.clear();
    if (!m_pDisc) {
        text = m_sTexto + QStringLiteral("\t\n");
        return;
    }
    text = links::GetDescricao(m_pDisc);
    const TEpoca* epoca = GetEpoca();
    if (epoca && epoca->GetSalas_Sigla_Turma()) {
        text += QLatin1Char('\t') + links::GetNomeTurma(m_pTurma) + QLatin1Char('\n');
        return;
    }
    // Declared outside the call because profs may refer to it during the loop.
    std::vector<ProfessorHorario*> buffer;
    const auto& profs = links::GetProfessores(m_pDisc, buffer);
    if (profs.empty()) {
        text += QStringLiteral("\t\n");
        return;
    }
    // The subject stands only before the first teacher: A and B give "subject\tA\n\tB\n".
    for (const ProfessorHorario* p : profs)
        text += QLatin1Char('\t') + links::GetCodigoProfessor(p) + QLatin1Char('\n');
}

bool AulaSala::IsOf(const TurmaHorario* turma) const {
    return m_pTurma && links::IsMesmaTurma(m_pTurma, turma);
}

void AulaSala::ClearSala(int dia, int hora, SalaHorario* sala) {
    // The assignment and the class are each told separately, and either may be missing.
    if (m_pDisc)
        links::ClearSalaDisc(m_pDisc, dia, hora, sala);
    if (m_pTurma)
        links::ClearSalaHora(m_pTurma, dia, hora, sala);
}
