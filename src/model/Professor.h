#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

#include <libxml/tree.h>

class CADODatabase;
class Categ;
class CGrupoDoc;
class TEpoca;

// A teacher, row of Docentes; identified by its number, which never changes.
class Professor {
public:
    Professor(int numero, const QString& codigo, const QString& nome, const QString& grauAcademico,
              Categ* categoria, double horasContratadas, TEpoca* inicio, TEpoca* fim, double creditos,
              CGrupoDoc* grupo, const QString& email);
    virtual ~Professor() = default;

    // Every field but the number; recomputes the short name. Only the fields that differ are
    // assigned (AtribuiSeDiferente), as in every record's setters: a text equal to the one held
    // keeps its buffer, and a number or pointer equal to it is not written.
    void Set(const QString& codigo, const QString& nome, const QString& grauAcademico, Categ* categoria,
             double horasContratadas, TEpoca* inicio, TEpoca* fim, double creditos, CGrupoDoc* grupo,
             const QString& email);

    int GetNumero() const { return m_nNumero; }
    const QString& GetCodigo() const { return m_sCodigo; }
    const QString& GetNome() const { return m_sNome; }
    // The first word, one blank and the last word of the name.
    const QString& GetNomeAbreviado() const { return m_sNomeAbreviado; }
    const QString& GetGrauAcademico() const { return m_sGrauAcademico; }
    Categ* GetCategoria() const { return m_pCategoria; }
    double GetHorasContratadas() const { return m_dHorasContratadas; }
    TEpoca* GetEpocaInicio() const { return m_pEpocaInicio; }
    TEpoca* GetEpocaFim() const { return m_pEpocaFim; }
    void SetEpocaFim(TEpoca* fim) { AtribuiSeDiferente(m_pEpocaFim, fim); }
    void SetEpocaInicio(TEpoca* inicio) { AtribuiSeDiferente(m_pEpocaInicio, inicio); }
    double GetCreditos() const { return m_dCreditos; }
    CGrupoDoc* GetGrupo() const { return m_pGrupo; }
    const QString& GetEmail() const { return m_sEmail; }
    bool IsActiveInEpoca(const TEpoca* epoca) const;

    // The teacher's exchange XML element "Professor" with its name, e-mail ("Sigla") and code,
    // appended to the parent. True when the outside platform knows the code
    // (CodigoDocentesXml); false when it does not or after a database error, which is logged.
    bool ExportXml(xmlNodePtr pai, xmlDocPtr doc, CADODatabase* db) const;

    static QString NomeAbreviado(const QString& nome);

private:
    int m_nNumero;
    QString m_sCodigo;
    QString m_sNome;
    QString m_sNomeAbreviado;
    QString m_sGrauAcademico;
    Categ* m_pCategoria = nullptr;
    double m_dHorasContratadas = 0.0;
    TEpoca* m_pEpocaInicio = nullptr;
    TEpoca* m_pEpocaFim = nullptr;
    double m_dCreditos = 0.0;
    CGrupoDoc* m_pGrupo = nullptr;
    QString m_sEmail;
};
