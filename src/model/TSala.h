/*
 * Holds the short code and the description of one room type; Set updates both, and the getters
 * return references into the object, valid only while it lives.
 */
#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

// A room type (row of TiposSala).
class TSala {
public:
    TSala(const QString& sigla, const QString& descricao) : m_sSigla(sigla), m_sDescricao(descricao) {}
    virtual ~TSala() = default;

    void Set(const QString& sigla, const QString& descricao) {
        AtribuiSeDiferente(m_sSigla, sigla);
        AtribuiSeDiferente(m_sDescricao, descricao);
    }
    const QString& GetSigla() const { return m_sSigla; }
    const QString& GetDescricao() const { return m_sDescricao; }

private:
    QString m_sSigla;
    QString m_sDescricao;
};
