#pragma once

#include "model/Aula.h"

class SalaHorario;

// A teacher lesson (kind 3): mirrors a class lesson in the grid of each of its teachers.
class AulaPrf : public Aula {
public:
    AulaPrf(SalaHorario* sala, TurmaHorario* turma, DiscAtrib* disc)
        : Aula(disc, TIPO_PROFESSOR), m_pSala(sala), m_pTurma(turma) {}
    // AulaPrfCopia.
    AulaPrf(const AulaPrf& other) = default;
    AulaPrf& operator=(const AulaPrf&) = delete;

    bool IsSame(const Obj* other) const override;
    void GetTexto(QString& text) const override;
    bool IsOf(const TurmaHorario* turma) const override;

    SalaHorario* GetSala() const { return m_pSala; }
    void SetSala(SalaHorario* sala) { m_pSala = sala; }
    TurmaHorario* GetTurma() const { return m_pTurma; }

private:
    SalaHorario* m_pSala = nullptr;
    TurmaHorario* m_pTurma = nullptr;
};
