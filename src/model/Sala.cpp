/*
 * Judges a room's activity by its end term alone.
 */
#include "model/Sala.h"

#include "model/Turma.h"

bool Sala::IsActiveInEpoca(const TEpoca* epoca) const {
    return IsActiveUntil(m_pEpocaFim, epoca);
}
