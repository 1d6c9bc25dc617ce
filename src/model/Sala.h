#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

#include <libxml/tree.h>

class CADODatabase;
class TEpoca;
class TSala;

// A room, row of Salas; identified by its sigla (case-sensitive).
class Sala {
public:
    Sala(const QString& sigla, TSala* tipo, int capacidade, TEpoca* inicio, TEpoca* fim,
         const QString& codigo)
        : m_sSigla(sigla), m_pTipo(tipo), m_nCapacidade(capacidade), m_pEpocaInicio(inicio), m_pEpocaFim(fim),
          m_sCodigo(codigo) {}
    virtual ~Sala() = default;

    void Set(const QString& sigla, TSala* tipo, int capacidade, TEpoca* inicio, TEpoca* fim,
             const QString& codigo) {
        AtribuiSeDiferente(m_sSigla, sigla);
        AtribuiSeDiferente(m_pTipo, tipo);
        AtribuiSeDiferente(m_nCapacidade, capacidade);
        AtribuiSeDiferente(m_pEpocaInicio, inicio);
        AtribuiSeDiferente(m_pEpocaFim, fim);
        AtribuiSeDiferente(m_sCodigo, codigo);
    }

    const QString& GetSigla() const { return m_sSigla; }
    TSala* GetTipo() const { return m_pTipo; }
    int GetCapacidade() const { return m_nCapacidade; }
    TEpoca* GetEpocaInicio() const { return m_pEpocaInicio; }
    TEpoca* GetEpocaFim() const { return m_pEpocaFim; }
    void SetEpocaFim(TEpoca* fim) { AtribuiSeDiferente(m_pEpocaFim, fim); }
    void SetEpocaInicio(TEpoca* inicio) { AtribuiSeDiferente(m_pEpocaInicio, inicio); }
    // The room's exchange code; "0" when it has none.
    const QString& GetCodigo() const { return m_sCodigo; }
    // The room's exchange XML element "Sala" with its sigla, the platform's name and its code,
    // appended to the parent. True when the platform knows the code (CodigoSalasXml); a code
    // that is not a whole number is not known, and nothing is asked. False after a database
    // error, which is logged.
    bool ExportXml(xmlNodePtr pai, xmlDocPtr doc, CADODatabase* db) const;
    bool IsActiveInEpoca(const TEpoca* epoca) const;

private:
    QString m_sSigla;
    TSala* m_pTipo;
    int m_nCapacidade;
    TEpoca* m_pEpocaInicio;
    TEpoca* m_pEpocaFim;
    QString m_sCodigo;
};
