/*
 * Holds a teacher category's texts and hour limits, filled by the constructor and renewed in place
 * by Set, so pointers to the object stay valid when its values change.
 */
#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

// A teacher category (row of Categorias) with its hour limits.
class Categ {
public:
    Categ(const QString& sigla, const QString& descricao, double maxHorasDia, double numeroMaxHoras)
        : m_sSigla(sigla), m_sDescricao(descricao), m_dMaxHorasDia(maxHorasDia),
          m_dNumeroMaxHoras(numeroMaxHoras) {}
    // Virtual, so that a derived object can be deleted through a Categ pointer.
    virtual ~Categ() = default;

    void Set(const QString& sigla, const QString& descricao, double maxHorasDia, double numeroMaxHoras) {
        AtribuiSeDiferente(m_sSigla, sigla);
        AtribuiSeDiferente(m_sDescricao, descricao);
        // The limits are stored as given; a caller that needs them within a range must check them
        // first.
        AtribuiSeDiferente(m_dMaxHorasDia, maxHorasDia);
        AtribuiSeDiferente(m_dNumeroMaxHoras, numeroMaxHoras);
    }
    const QString& GetSigla() const { return m_sSigla; }
    const QString& GetDescricao() const { return m_sDescricao; }
    double GetMaxHorasDia() const { return m_dMaxHorasDia; }
    double GetNumeroMaxHoras() const { return m_dNumeroMaxHoras; }

private:
    QString m_sSigla;
    QString m_sDescricao;
    double m_dMaxHorasDia;
    double m_dNumeroMaxHoras;
};
