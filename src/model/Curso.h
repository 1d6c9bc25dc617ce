#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

// A course (row of Cursos); class timetables point to their class's course.
class CCurso {
public:
    CCurso(int codigo, const QString& sigla, const QString& designacao, const QString& codigoXml)
        : m_nCodigo(codigo), m_sSigla(sigla), m_sDesignacao(designacao), m_sCodigoXml(codigoXml) {}
    virtual ~CCurso() = default;

    void Set(const QString& sigla, const QString& designacao, const QString& codigoXml) {
        AtribuiSeDiferente(m_sSigla, sigla);
        AtribuiSeDiferente(m_sDesignacao, designacao);
        AtribuiSeDiferente(m_sCodigoXml, codigoXml);
    }

    int GetCodigo() const { return m_nCodigo; }
    const QString& GetSigla() const { return m_sSigla; }
    const QString& GetDesignacao() const { return m_sDesignacao; }
    // The outside platform's code of the course.
    const QString& GetCodigoXml() const { return m_sCodigoXml; }

private:
    int m_nCodigo;
    QString m_sSigla;
    QString m_sDesignacao;
    QString m_sCodigoXml;
};
