/*
 * Filters repeated problems by key and by text, and keeps the accepted messages in order. Reporta
 * and Regista share the keys, so whichever comes first silences the other. Only Reporta and
 * MostraUmaVez record the text as shown; one kept by Regista can still appear in a box.
 */
#include "model/RelatorioCarga.h"

#include "platform/MessageHandler.h"

bool CRelatorioCarga::Reporta(const QString& chave, const QString& primeiro, const QString& segundo,
                              const QString& terceiro) {
    if (m_chaves.contains(chave))
        return false;
    m_chaves.insert(chave);
    const QString texto = primeiro + QLatin1Char(' ') + segundo + QLatin1Char(' ') + terceiro;
    m_mensagens.append(texto);
    m_textos.insert(texto);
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

bool CRelatorioCarga::MostraUmaVez(const QString& texto) {
    if (m_textos.contains(texto))
        return false;
    m_textos.insert(texto);
    m_mensagens.append(texto);
    return true;
}
