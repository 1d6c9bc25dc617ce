/*
 * Fills the fields of a subject and answers questions about its lesson types from them. The
 * setters are nested: Set runs SetDados, which runs SetDadosBase, and each wider one adds only the
 * fields the narrower one leaves alone. Room types and terms are kept as plain pointers that this
 * class does not delete. TemTipoAula builds on GetTipoSala, so the two must agree on the
 * lesson-type codes.
 */
#include "model/Disciplina.h"

#include "model/Turma.h"
#include "platform/AtribuiSeDiferente.h"

// The members already hold their header defaults when Set runs, so its comparisons read null, 0 or
// empty text.
Disciplina::Disciplina(const QString& sigla, const QString& nome, int teorica, int pratica,
                       TSala* tipoTeorica, TSala* tipoPratica, TSala* tipoTeoricaPratica,
                       TSala* tipoLaboratorio, TEpoca* inicio, TEpoca* fim, const QString& codigo,
                       TSala* tipoSeminario, TSala* tipoEstagio, TSala* tipoTutorial, TSala* tipoCampo) {
    Set(sigla, nome, teorica, pratica, tipoTeorica, tipoPratica, tipoTeoricaPratica, tipoLaboratorio, inicio,
        fim, codigo, tipoSeminario, tipoEstagio, tipoTutorial, tipoCampo);
}

void Disciplina::Set(const QString& sigla, const QString& nome, int teorica, int pratica, TSala* tipoTeorica,
                     TSala* tipoPratica, TSala* tipoTeoricaPratica, TSala* tipoLaboratorio, TEpoca* inicio,
                     TEpoca* fim, const QString& codigo, TSala* tipoSeminario, TSala* tipoEstagio,
                     TSala* tipoTutorial, TSala* tipoCampo) {
    SetDados(sigla, nome, teorica, pratica, tipoTeorica, tipoPratica, tipoTeoricaPratica, tipoLaboratorio,
             inicio, fim, codigo);
    AtribuiSeDiferente(m_pTipoSeminario, tipoSeminario);
    AtribuiSeDiferente(m_pTipoEstagio, tipoEstagio);
    AtribuiSeDiferente(m_pTipoTutorial, tipoTutorial);
    AtribuiSeDiferente(m_pTipoCampo, tipoCampo);
}

void Disciplina::SetDados(const QString& sigla, const QString& nome, int teorica, int pratica,
                          TSala* tipoTeorica, TSala* tipoPratica, TSala* tipoTeoricaPratica,
                          TSala* tipoLaboratorio, TEpoca* inicio, TEpoca* fim, const QString& codigo) {
    SetDadosBase(sigla, nome, teorica, pratica, tipoTeorica, tipoPratica, inicio, fim);
    AtribuiSeDiferente(m_pTipoTeoricaPratica, tipoTeoricaPratica);
    AtribuiSeDiferente(m_pTipoLaboratorio, tipoLaboratorio);
    AtribuiSeDiferente(m_sCodigo, codigo);
}

void Disciplina::SetDadosBase(const QString& sigla, const QString& nome, int teorica, int pratica,
                              TSala* tipoTeorica, TSala* tipoPratica, TEpoca* inicio, TEpoca* fim) {
    AtribuiSeDiferente(m_sSigla, sigla);
    AtribuiSeDiferente(m_sNome, nome);
    AtribuiSeDiferente(m_nTeorica, teorica);
    AtribuiSeDiferente(m_nPratica, pratica);
    AtribuiSeDiferente(m_pTipoTeorica, tipoTeorica);
    AtribuiSeDiferente(m_pTipoPratica, tipoPratica);
    AtribuiSeDiferente(m_pEpocaInicio, inicio);
    AtribuiSeDiferente(m_pEpocaFim, fim);
}

// Codes 1 and 2 go by the numbers alone: with m_nTeorica at 2 and no theory room type, code 1
// still gives true. Code 4 without a laboratory room type gives false.
bool Disciplina::TemTipoAula(int codigoTipoAula) const {
    if (codigoTipoAula == 1)
        return m_nTeorica != 0;
    if (codigoTipoAula == 2)
        return m_nPratica != 0;
    return codigoTipoAula >= 3 && codigoTipoAula <= 8 && GetTipoSala(codigoTipoAula) != nullptr;
}

// A code added to this table also needs the upper bound 8 in TemTipoAula raised, or that method
// keeps answering false for it.
TSala* Disciplina::GetTipoSala(int codigoTipoAula) const {
    switch (codigoTipoAula) {
    case 1:
        return m_pTipoTeorica;
    case 2:
        return m_pTipoPratica;
    case 3:
        return m_pTipoTeoricaPratica;
    case 4:
        return m_pTipoLaboratorio;
    case 5:
        return m_pTipoSeminario;
    case 6:
        return m_pTipoEstagio;
    case 7:
        return m_pTipoTutorial;
    case 8:
        return m_pTipoCampo;
    default:
        return nullptr;
    }
}

bool Disciplina::IsActiveInEpoca(const TEpoca* epoca) const {
    // Just the end term is compared; m_pEpocaInicio has no part in the answer.
    return IsActiveUntil(m_pEpocaFim, epoca);
}
