#pragma once

#include "model/Aula.h"

// A support lesson (kind 4): one time unit of a teacher's non-teaching activity. The code is
// the key of the activity among the term's extra-hour names; 0 is none.
class AulaApoio : public Aula {
public:
    AulaApoio(int codigo, TEpoca* epoca) : Aula(nullptr, TIPO_APOIO), m_nCodigo(codigo), m_pEpoca(epoca) {}
    AulaApoio(const AulaApoio& other) = default;
    AulaApoio& operator=(const AulaApoio&) = delete;

    bool IsSame(const Obj*) const override { return true; }
    bool IsLess(const Obj*) const override { return false; }
    DiscAtrib* GetDiscAtrib() const override { return nullptr; }
    void GetTexto(QString& text) const override;
    bool IsOf(const TurmaHorario*) const override { return false; }
    void GetTextoHtml(QString& text) const;

    int GetCodigo() const { return m_nCodigo; }
    TEpoca* GetEpocaApoio() const { return m_pEpoca; }

private:
    // The activity's name; empty without term or name.
    QString GetNomeActividade() const;

    int m_nCodigo = 0;
    TEpoca* m_pEpoca = nullptr;
};
