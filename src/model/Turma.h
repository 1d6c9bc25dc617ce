#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

class TEpoca;

// A class (student group), row of Turmas; identified by its sigla (case-sensitive).
class Turma {
public:
    Turma(const QString& sigla, const QString& titulo, TEpoca* inicio, TEpoca* fim)
        : m_sSigla(sigla), m_sTitulo(titulo), m_pEpocaInicio(inicio), m_pEpocaFim(fim) {}
    virtual ~Turma() = default;

    // A text equal to the one held keeps its buffer (AtribuiSeDiferente).
    void Set(const QString& sigla, const QString& titulo, TEpoca* inicio, TEpoca* fim) {
        AtribuiSeDiferente(m_sSigla, sigla);
        AtribuiSeDiferente(m_sTitulo, titulo);
        AtribuiSeDiferente(m_pEpocaInicio, inicio);
        AtribuiSeDiferente(m_pEpocaFim, fim);
    }

    const QString& GetSigla() const { return m_sSigla; }
    const QString& GetTitulo() const { return m_sTitulo; }
    TEpoca* GetEpocaInicio() const { return m_pEpocaInicio; }
    TEpoca* GetEpocaFim() const { return m_pEpocaFim; }
    void SetEpocaFim(TEpoca* fim) { AtribuiSeDiferente(m_pEpocaFim, fim); }
    void SetEpocaInicio(TEpoca* inicio) { AtribuiSeDiferente(m_pEpocaInicio, inicio); }
    bool IsActiveInEpoca(const TEpoca* epoca) const;

private:
    QString m_sSigla;
    QString m_sTitulo;
    TEpoca* m_pEpocaInicio;
    TEpoca* m_pEpocaFim;
};

// Whether a record whose last term is `fim` (null: open-ended) exists in `epoca`: the term
// starts on or before the start of the last term, within half a second.
bool IsActiveUntil(const TEpoca* fim, const TEpoca* epoca);
