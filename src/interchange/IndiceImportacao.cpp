/*
 * Answers look-ups from a hash map that one complete reading fills; every key, stored or sought,
 * first goes through Chave.
 */
#include "interchange/IndiceImportacao.h"

QString CIndiceImportacao::Chave(const QString& texto) {
    QString chave = texto;
    for (QChar& c : chave)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + (u'a' - u'A'));
    return chave;
}

void CIndiceImportacao::Le(const Leitura& leitura) {
    if (m_bLido)
        return;
    // A reading that threw left m_bLido false, so its partial rows are dropped here before reading
    // again.
    m_Valores.clear();
    leitura([this](const QString& chave, const QVariant& valor) { m_Valores.emplace(Chave(chave), valor); });
    m_bLido = true;
}

const QVariant* CIndiceImportacao::Procura(const QString& chave) const {
    const auto it = m_Valores.find(Chave(chave));
    return it == m_Valores.end() ? nullptr : &it->second;
}

void CIndiceImportacao::Guarda(const QString& chave, const QVariant& valor) {
    // Before the reading nothing is stored: the row will come with the table.
    if (m_bLido)
        m_Valores.emplace(Chave(chave), valor);
}

void CIndiceImportacao::Altera(const QString& chave, const QVariant& valor) {
    if (m_bLido)
        m_Valores.insert_or_assign(Chave(chave), valor);
}

void CIndiceImportacao::Esquece() {
    m_bLido = false;
    m_Valores.clear();
}
