/*
 * Answers lookups of a term's names and teaching hours, checking each position so that callers
 * need not.
 */
#include "store/Epoca.h"

QString TEpoca::GetNomeDia(int dia) const {
    return (dia >= 1 && dia <= m_nomesDias.size()) ? m_nomesDias.at(dia - 1) : QString();
}

QString TEpoca::GetNomeHora(int hora) const {
    return (hora >= 1 && hora <= m_nomesHoras.size()) ? m_nomesHoras.at(hora - 1) : QString();
}

void TEpoca::SetHoraMarcada(int hora, bool lectiva) {
    if (hora < 1)
        return;
    // The list only grows here: with 3 flags held, marking hour 6 makes six, and hours 4 and 5
    // become false.
    if (static_cast<int>(m_horasMarcadas.size()) < hora)
        m_horasMarcadas.resize(hora, false);
    m_horasMarcadas[hora - 1] = lectiva;
}

bool TEpoca::IsHoraMarcada(int hora) const {
    // Numero_Horas is set separately from the flags, so both limits count: with 8 hours and 10
    // flags, hour 9 reads false.
    if (hora < 1 || hora > m_Numero_Horas || hora > static_cast<int>(m_horasMarcadas.size()))
        return false;
    return m_horasMarcadas[hora - 1];
}

void TEpoca::ClearHorasExtra() {
    m_horasExtra.clear();
}

void TEpoca::AddHoraExtra(int chave, const QString& nome) {
    m_horasExtra.push_back({chave, nome});
}

int TEpoca::GetChaveHoraExtraAt(int pos) const {
    return (pos >= 0 && pos < GetNumHorasExtra()) ? m_horasExtra[pos].chave : -1;
}

QString TEpoca::GetNomeHoraExtraAt(int pos) const {
    return (pos >= 0 && pos < GetNumHorasExtra()) ? m_horasExtra[pos].nome : QString();
}

QString TEpoca::GetNomeHoraExtra(int chave) const {
    // AddHoraExtra accepts repeated keys; the first one added wins.
    for (const HoraExtra& h : m_horasExtra) {
        if (h.chave == chave)
            return h.nome;
    }
    return QString();
}
