/*
 * Compares teacher lessons and writes their text, with the class beside the subject and the room
 * on a second line.
 */
#include "model/AulaPrf.h"

#include "model/Links.h"
#include "model/SalaHorario.h"

bool AulaPrf::IsSame(const Obj* other) const {
    // The cast requires the other item to be a teacher lesson too.
    const AulaPrf* o = static_cast<const AulaPrf*>(other);
    return Aula::IsSame(other) && m_pSala == o->m_pSala && links::IsMesmaTurma(m_pTurma, o->m_pTurma);
}

void AulaPrf::GetTexto(QString& text) const {
    text.clear();
    if (!m_pDisc)
        return;
    text = links::GetDescricao(m_pDisc) + QLatin1Char('\t') + links::GetNomeTurma(m_pTurma);
    if (m_pSala)
        text += QStringLiteral("\n\t") + m_pSala->GetNome();
    text += QLatin1Char('\n');
}

bool AulaPrf::IsOf(const TurmaHorario* turma) const {
    // A lesson without a class belongs to none.
    return m_pTurma && links::IsMesmaTurma(m_pTurma, turma);
}
