#pragma once

#include "platform/AtribuiSeDiferente.h"

#include <QString>

class TEpoca;
class TSala;

// A subject, row of Disciplinas; identified by its sigla. It names the room type wanted for
// each lesson type.
class Disciplina {
public:
    // The short form leaves the seminar, internship, tutorial and field-work room types null.
    Disciplina(const QString& sigla, const QString& nome, int teorica, int pratica, TSala* tipoTeorica,
               TSala* tipoPratica, TSala* tipoTeoricaPratica, TSala* tipoLaboratorio, TEpoca* inicio,
               TEpoca* fim, const QString& codigo, TSala* tipoSeminario = nullptr,
               TSala* tipoEstagio = nullptr, TSala* tipoTutorial = nullptr, TSala* tipoCampo = nullptr);
    virtual ~Disciplina() = default;

    // Every field.
    void Set(const QString& sigla, const QString& nome, int teorica, int pratica, TSala* tipoTeorica,
             TSala* tipoPratica, TSala* tipoTeoricaPratica, TSala* tipoLaboratorio, TEpoca* inicio,
             TEpoca* fim, const QString& codigo, TSala* tipoSeminario, TSala* tipoEstagio,
             TSala* tipoTutorial, TSala* tipoCampo);
    // The short form's fields; the four later room types keep their values.
    void SetDados(const QString& sigla, const QString& nome, int teorica, int pratica, TSala* tipoTeorica,
                  TSala* tipoPratica, TSala* tipoTeoricaPratica, TSala* tipoLaboratorio, TEpoca* inicio,
                  TEpoca* fim, const QString& codigo);
    // Theory-practice, laboratory, the four later room types and the code keep their values.
    void SetDadosBase(const QString& sigla, const QString& nome, int teorica, int pratica, TSala* tipoTeorica,
                      TSala* tipoPratica, TEpoca* inicio, TEpoca* fim);

    const QString& GetSigla() const { return m_sSigla; }
    const QString& GetNome() const { return m_sNome; }
    int GetTeorica() const { return m_nTeorica; }
    int GetPratica() const { return m_nPratica; }
    TSala* GetTipoTeorica() const { return m_pTipoTeorica; }
    TSala* GetTipoPratica() const { return m_pTipoPratica; }
    TSala* GetTipoTeoricaPratica() const { return m_pTipoTeoricaPratica; }
    TSala* GetTipoLaboratorio() const { return m_pTipoLaboratorio; }
    TSala* GetTipoSeminario() const { return m_pTipoSeminario; }
    TSala* GetTipoEstagio() const { return m_pTipoEstagio; }
    TSala* GetTipoTutorial() const { return m_pTipoTutorial; }
    TSala* GetTipoCampo() const { return m_pTipoCampo; }
    // The room type wanted for a lesson-type code 1..8; null for 0 and other codes.
    TSala* GetTipoSala(int codigoTipoAula) const;
    // Whether the subject has lessons of that type: 1 and 2 by the theory and practice flags, 3 to 8
    // by a room type for it; false for other codes.
    bool TemTipoAula(int codigoTipoAula) const;
    TEpoca* GetEpocaInicio() const { return m_pEpocaInicio; }
    TEpoca* GetEpocaFim() const { return m_pEpocaFim; }
    void SetEpocaFim(TEpoca* fim) { AtribuiSeDiferente(m_pEpocaFim, fim); }
    void SetEpocaInicio(TEpoca* inicio) { AtribuiSeDiferente(m_pEpocaInicio, inicio); }
    // "0" when the subject has no code.
    QString GetCodigo() const { return m_sCodigo; }
    bool IsActiveInEpoca(const TEpoca* epoca) const;

private:
    QString m_sSigla;
    QString m_sNome;
    int m_nTeorica = 0;
    int m_nPratica = 0;
    TSala* m_pTipoTeorica = nullptr;
    TSala* m_pTipoPratica = nullptr;
    TSala* m_pTipoTeoricaPratica = nullptr;
    TSala* m_pTipoLaboratorio = nullptr;
    TSala* m_pTipoSeminario = nullptr;
    TSala* m_pTipoEstagio = nullptr;
    TSala* m_pTipoTutorial = nullptr;
    TSala* m_pTipoCampo = nullptr;
    TEpoca* m_pEpocaInicio = nullptr;
    TEpoca* m_pEpocaFim = nullptr;
    QString m_sCodigo;
};
