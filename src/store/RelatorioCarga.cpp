/*
 * Keeps messages once per key: the first message under a key is stored, and Reporta also shows it
 * in a box, while a repeated key returns false and changes nothing.
 */
#include "store/RelatorioCarga.h"

#include "platform/MessageHandler.h"

bool CRelatorioCarga::Reporta(const QString& chave, const QString& primeiro, const QString& segundo,
                              const QString& terceiro) {
    if (m_chaves.contains(chave))
        return false;
    m_chaves.insert(chave);
    m_mensagens.append(primeiro + QLatin1Char(' ') + segundo + QLatin1Char(' ') + terceiro);
    ShowErrorBox(primeiro, segundo, terceiro);
    return true;
}

bool CRelatorioCarga::Regista(const QString& chave, const QString& mensagem) {
    if (m_chaves.contains(chave))
        return false;
    m_chaves.insert(chave);
    m_mensagens.append(mensagem);
    return true;
}
