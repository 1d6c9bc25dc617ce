/*
 * Fills a teacher's record and derives the short name from the full one. The constructor stores
 * only the number and leaves the other fields to Set, so a new record and a later edit take the
 * same path.
 */
#include "model/Professor.h"

#include "model/Turma.h"
#include "platform/AtribuiSeDiferente.h"

Professor::Professor(int numero, const QString& codigo, const QString& nome, const QString& grauAcademico,
                     Categ* categoria, double horasContratadas, TEpoca* inicio, TEpoca* fim, double creditos,
                     CGrupoDoc* grupo, const QString& email)
    : m_nNumero(numero) {
    Set(codigo, nome, grauAcademico, categoria, horasContratadas, inicio, fim, creditos, grupo, email);
}

void Professor::Set(const QString& codigo, const QString& nome, const QString& grauAcademico,
                    Categ* categoria, double horasContratadas, TEpoca* inicio, TEpoca* fim, double creditos,
                    CGrupoDoc* grupo, const QString& email) {
    AtribuiSeDiferente(m_sCodigo, codigo);
    AtribuiSeDiferente(m_sNome, nome);
    // Derived from the full name here, so the two cannot drift apart as long as names change
    // through Set.
    AtribuiSeDiferente(m_sNomeAbreviado, NomeAbreviado(nome));
    AtribuiSeDiferente(m_sGrauAcademico, grauAcademico);
    AtribuiSeDiferente(m_pCategoria, categoria);
    AtribuiSeDiferente(m_dHorasContratadas, horasContratadas);
    AtribuiSeDiferente(m_pEpocaInicio, inicio);
    AtribuiSeDiferente(m_pEpocaFim, fim);
    AtribuiSeDiferente(m_dCreditos, creditos);
    AtribuiSeDiferente(m_pGrupo, grupo);
    AtribuiSeDiferente(m_sEmail, email);
}

QString Professor::NomeAbreviado(const QString& nome) {
    const qsizetype first = nome.indexOf(QLatin1Char(' '));
    if (first < 0)
        return nome;
    const qsizetype last = nome.lastIndexOf(QLatin1Char(' '));
    // The left part keeps its blank: "Ana Maria Costa" gives "Ana Costa". With a single blank both
    // positions agree and the name comes back unchanged.
    return nome.left(first + 1) + nome.mid(last + 1);
}

bool Professor::IsActiveInEpoca(const TEpoca* epoca) const {
    return IsActiveUntil(m_pEpocaFim, epoca);
}
