#pragma once

#include "model/Obj.h"

class DiscAtrib;
class TurmaHorario;
class TEpoca;

// A lesson item of one subject assignment. Kinds: 1 class lesson (AulaTurma), 2 room lesson
// (AulaSala), 3 teacher lesson (AulaPrf), 4 support lesson (AulaApoio); 0 in a bare item.
class Aula : public Obj {
public:
    enum { TIPO_NENHUM = 0, TIPO_TURMA = 1, TIPO_SALA = 2, TIPO_PROFESSOR = 3, TIPO_APOIO = 4 };

    // AulaComDisc: a bare item of the assignment.
    explicit Aula(DiscAtrib* disc = nullptr) : m_pDisc(disc) {}
    // A bare item with the other item's assignment.
    explicit Aula(const Obj& other) : m_pDisc(other.GetDiscAtrib()) {}

    bool IsSame(const Obj* other) const override;
    bool IsLess(const Obj* other) const override;
    DiscAtrib* GetDiscAtrib() const override { return m_pDisc; }
    void GetTexto(QString& text) const override { text.clear(); }
    // Whether the lesson belongs to that class timetable.
    virtual bool IsOf(const TurmaHorario* turma) const;

    int GetTipo() const { return m_nTipo; }
    // The term of the assignment's owner solution, or null when a link is missing.
    TEpoca* GetEpoca() const;

    // A new item of the same kind, or null for a kind that is not copied.
    static Aula* Clone(const Aula* aula);

protected:
    Aula(DiscAtrib* disc, int tipo) : m_pDisc(disc), m_nTipo(tipo) {}
    Aula(const Aula&) = default;
    Aula& operator=(const Aula&) = delete;

    DiscAtrib* m_pDisc = nullptr;
    int m_nTipo = TIPO_NENHUM;
};
