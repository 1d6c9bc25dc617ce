#pragma once

#include "model/Aula.h"

class SalaHorario;

// A room lesson (kind 2): a class lesson given in the room, or a reservation that only
// carries a text.
class AulaSala : public Aula {
public:
    AulaSala(TurmaHorario* turma, DiscAtrib* disc) : Aula(disc, TIPO_SALA), m_pTurma(turma) {}
    // AulaSalaTexto: a reservation.
    explicit AulaSala(const QString& texto) : Aula(nullptr, TIPO_SALA), m_sTexto(texto) {}
    // AulaSalaCopia.
    AulaSala(const AulaSala& other) = default;
    AulaSala& operator=(const AulaSala&) = delete;

    bool IsSame(const Obj* other) const override;
    void GetTexto(QString& text) const override;
    bool IsOf(const TurmaHorario* turma) const override;

    TurmaHorario* GetTurma() const { return m_pTurma; }
    const QString& GetTextoReserva() const { return m_sTexto; }
    bool IsReserva() const { return m_pDisc == nullptr && m_pTurma == nullptr; }

    // Releases the room from the class side of the lesson at (day, hour).
    void ClearSala(int dia, int hora, SalaHorario* sala);

private:
    TurmaHorario* m_pTurma = nullptr;
    QString m_sTexto;
};
