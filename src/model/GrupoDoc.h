/*
 * Holds one teacher group: a number set at construction and two texts that Set can replace.
 */
#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

// A teacher group (row of GrupoDocentes); its number never changes.
class CGrupoDoc {
public:
    CGrupoDoc(int numero, const QString& codigo, const QString& descricao)
        : m_nNumero(numero), m_sCodigo(codigo), m_sDescricao(descricao) {}
    virtual ~CGrupoDoc() = default;

    void Set(const QString& codigo, const QString& descricao) {
        AtribuiSeDiferente(m_sCodigo, codigo);
        AtribuiSeDiferente(m_sDescricao, descricao);
    }
    int GetNumero() const { return m_nNumero; }
    // Returns a reference into the object, so a caller holding it across Set sees the text change.
    const QString& GetCodigo() const { return m_sCodigo; }
    const QString& GetDescricao() const { return m_sDescricao; }

private:
    int m_nNumero;
    QString m_sCodigo;
    QString m_sDescricao;
};
