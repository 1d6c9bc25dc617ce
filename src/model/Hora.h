#pragma once

#include <QString>

#include <vector>

class Aula;
class DiscAtrib;
class SalaHorario;
class TurmaHorario;

// The lessons of one cell, the most recently placed first.
using AulaList = std::vector<Aula*>;

// One hour cell of one day of a weekly grid: the lessons placed there and the marks of the
// hour. Created on first touch and kept until the grid goes.
class Hora {
public:
    explicit Hora(int hora);
    // HoraComAula: a cell holding one lesson.
    Hora(Aula* aula, int hora);
    Hora(const Hora& other);
    Hora& operator=(const Hora& other);
    ~Hora();

    int GetHora() const { return m_nHora; }
    int GetCount() const { return static_cast<int>(m_aulas.size()); }
    const AulaList& GetAulas() const { return m_aulas; }

    bool IsProibida() const { return m_bProibida; }
    int GetEscolha() const { return m_nEscolha; }
    bool IsReservada() const { return m_bReservada; }
    bool IsAlterada() const { return m_bAlterada; }
    // A class lesson came or went since the cell's changed mark was last cleared: what a teacher's,
    // a room's or a subject's cell holds of the classes' rows changed (its own marks apart).
    bool IsAulasAlteradas() const { return !m_TurmasAulasAlteradas.empty(); }
    // The classes whose lessons came or went meanwhile, each once: whose rows those changes are.
    const std::vector<const TurmaHorario*>& GetTurmasAulasAlteradas() const { return m_TurmasAulasAlteradas; }
    // The class's lessons here are as stored again (its cell put back): what it brought or took
    // is no change of this cell any more.
    void EsqueceAulasTurma(const TurmaHorario* turma) { std::erase(m_TurmasAulasAlteradas, turma); }
    // The class's cell is written: what it brought or took stays a change of this cell (null: of
    // a class no revert takes back) until the cell's own timetable is written.
    void GravaAulasTurma(const TurmaHorario* turma);
    bool IsHoraAlmoco() const { return m_bAlmoco; }
    bool IsIntervalo() const { return m_bIntervalo; }
    bool IsOwner() const { return m_bOwner; }

    void SetProibida(bool v) { m_bProibida = v; }
    void SetEscolha(int nivel) { m_nEscolha = nivel; }
    void SetReservada(bool v) { m_bReservada = v; }
    // Cleared, the class lessons' mark goes too.
    void SetAlterada(bool v) {
        m_bAlterada = v;
        if (!v)
            m_TurmasAulasAlteradas.clear();
    }
    void SetHoraAlmoco(bool v) { m_bAlmoco = v; }
    void SetIntervalo(bool v) { m_bIntervalo = v; }

    // Adds at the head of the list.
    void AddAula(Aula* aula);
    // Unlinks and destroys that very item; 1 when found.
    int RemoveAula(Aula* aula);
    // Removes and destroys the first lesson of that very assignment object; 1 when found.
    int RemoveAulaDisc(const DiscAtrib* disc);
    // Removes and destroys every lesson; returns how many.
    int RemoveAllAulas();
    // Destroys the lessons and clears every mark but the reservation; returns the lessons removed.
    int Limpar();

    // Some lesson is a class lesson marked fixed.
    bool IsAulaFixa() const;
    void SetAulaFixa(bool fixa);
    // Some lesson is a support lesson of that activity code.
    bool HasAulaCom(int codigo) const;
    // Some lesson is of the same assignment and, for a class lesson, in that room.
    bool HasAulaDiscSala(const DiscAtrib* disc, const SalaHorario* sala) const;

    template <class F> void ForEachAula(F&& f) const {
        for (Aula* a : m_aulas)
            f(a);
    }

private:
    void CopyItemsFrom(const Hora& other);
    void DestroyItems();
    // A lesson comes or goes: a class lesson's class is noted.
    void NotaAulaAlterada(const Aula* aula);

    AulaList m_aulas;
    int m_nHora = 0;
    int m_nEscolha = 0;
    bool m_bProibida = false;
    bool m_bReservada = false;
    bool m_bAlterada = true;
    std::vector<const TurmaHorario*> m_TurmasAulasAlteradas;
    bool m_bOwner = true;
    bool m_bAlmoco = false;
    bool m_bIntervalo = false;
};
