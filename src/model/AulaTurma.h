#pragma once

#include "model/Aula.h"
#include "model/Palette.h"

class SalaHorario;

// A class lesson (kind 1): stands in the grids of its assignment and of its class.
class AulaTurma : public Aula {
public:
    // AulaTurmaNova: the colour follows the room and the assignment's colour index.
    AulaTurma(SalaHorario* sala, DiscAtrib* disc, bool fixa = false);
    AulaTurma(const AulaTurma& other);
    AulaTurma& operator=(const AulaTurma&) = delete;

    bool IsSame(const Obj* other) const override;
    void GetTexto(QString& text) const override;
    bool IsOf(const TurmaHorario* turma) const override;

    SalaHorario* GetSala() const { return m_pSala; }
    // Stores the room (null allowed) and recomputes the colour.
    OrvoColor SetSala(SalaHorario* sala);
    OrvoColor GetCor() const { return m_cor; }
    bool IsFixa() const { return m_bFixa; }
    void SetFixa(bool fixa) { m_bFixa = fixa; }

private:
    OrvoColor ComputeCor() const;

    SalaHorario* m_pSala = nullptr;
    OrvoColor m_cor = 0;
    bool m_bFixa = false;
};
