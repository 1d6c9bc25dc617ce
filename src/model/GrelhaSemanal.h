#pragma once

#include "model/Dia.h"

#include <QString>

#include <memory>
#include <vector>

class DiscAtrib;
class TemHorario;

// The weekly grid of one timetable: days 1..N, each a sparse sorted array of hour cells.
// It keeps the count of lessons placed and the changed flags (grid, day, cell) that tell the
// data store which cells to write back. It has no lock: the owning timetable locks around
// every change.
//
// A day outside the day array throws std::invalid_argument; hours are not range-tested.
class GrelhaSemanal {
public:
    GrelhaSemanal(int dias, int horasDia);
    GrelhaSemanal(const GrelhaSemanal& other);
    // Both grids must have the same number of days; the day count and hours per day stay.
    GrelhaSemanal& operator=(const GrelhaSemanal& other);
    ~GrelhaSemanal();

    // Shape.
    void SetDimensao(int dias);
    void Limpar();
    void Reset() { Limpar(); }
    void LimparDia(int dia);
    void RemoveAllAulas();
    void ClearAlterado();

    int GetNumDias() const { return m_nDias; }
    int GetHorasDia() const { return m_nHorasDia; }
    int GetNumAulasColocadas() const { return m_nAulas; }
    bool IsAlterado() const { return m_bAlterado; }
    void SetAlterado() { m_bAlterado = true; }
    // Adjusts the lessons-placed count after a placement or removal done through a day.
    void AddAulasColocadas(int n) { m_nAulas += n; }

    // The day object (1-based); throws for a day outside the day array.
    Dia& GetDia(int dia) const;
    // The day object or null, without throwing: for the hot paths that range-test themselves.
    Dia* FindDia(int dia) const {
        return (dia >= 1 && dia <= static_cast<int>(m_dias.size())) ? m_dias[dia - 1] : nullptr;
    }

    // Cell queries.
    int GetEscolha(int dia, int hora) const { return GetDia(dia).GetEscolha(hora); }
    bool IsProibida(int dia, int hora) const { return GetDia(dia).IsProibida(hora); }
    bool IsIntervalo(int dia, int hora) const { return !GetDia(dia).IsHoraLectiva(hora); }
    bool IsAulaFixa(int dia, int hora) const { return GetDia(dia).IsAulaFixa(hora); }

    // Counts over days 1..day count.
    int GetNumHorasLivres() const;
    int CountHorasEscolha(int nivel) const;
    int GetNumHorasProibidas() const;
    bool HasAulasHora(int hora) const;
    bool HasProibicao(int dia, int first, int n) const;
    int CountFuros() const;

    // Marks.
    void SetProibicao(int dia, int hora);
    void ClearProibicao(int dia, int hora);
    void SetEscolha(int dia, int hora, int nivel);
    void ClearEscolha(int dia, int hora);
    void SetHoraAlmoco(int dia, int hora);
    void ClearHoraAlmoco(int dia, int hora);
    void ClearAlmocoDia(int dia);
    void SetIntervalo(int dia, int hora);
    void ClearIntervalo(int dia, int hora);
    void ClearReserva(int dia, int hora);
    bool SetAulaFixa(int dia, int hora, bool force);
    // Dia::SetAulaFixaBloco on the day's cell.
    bool SetAulaFixaBloco(int dia, int hora, std::vector<int>* horas = nullptr);
    void ClearPreferencias();
    void CopyPreferencias(const GrelhaSemanal& other);

    // Lessons.
    void AddReserva(Aula* aula, int dia, int hora);
    int RemoveAulaDiscHora(const DiscAtrib* disc, int dia, int hora);
    int RemoveAllAulasDisc(const DiscAtrib* disc);
    void RemoveAulasHoras(int dia, int first, int n);

    // Texts.
    bool GetTextoHora(int dia, int hora, QString& text, bool marcas) const;
    bool GetTextoTurmas(int dia, int hora, QString& text) const;

    // Other queries.
    bool IsCompativelDisc(const GrelhaSemanal& other, const DiscAtrib* disc) const;
    // Called on the assignment's own grid: appends the length of each block of its lessons
    // (a block ends where the room changes or a free teaching hour comes) and returns how many.
    int GetBlocosDisc(const DiscAtrib* disc, std::vector<unsigned>& duracoes) const;
    // Whether a lesson of the grid names the timetable: its assignment, its class or its room.
    bool Referencia(const TemHorario* horario) const;

    // f(dia, hora, aula) for every lesson, days and hours in order; returns the day count.
    template <class F> int ForEachAula(F&& f) const {
        for (int d = 1; d <= m_nDias; ++d)
            for (Hora* h : m_dias[d - 1]->GetCells())
                for (Aula* a : h->GetAulas())
                    f(d, h->GetHora(), a);
        return m_nDias;
    }
    // f(dia, hora, cell) for every cell holding lessons.
    template <class F> void ForEachHoraOcupada(F&& f) const {
        for (int d = 1; d <= m_nDias; ++d)
            for (Hora* h : m_dias[d - 1]->GetCells())
                if (h->GetCount() > 0)
                    f(d, h->GetHora(), h);
    }
    // f(dia, hora, cell) for every cell holding a support lesson of that activity code.
    template <class F> void ForEachHoraCom(F&& f, int codigo) const {
        for (int d = 1; d <= m_nDias; ++d)
            for (Hora* h : m_dias[d - 1]->GetCells())
                if (h->HasAulaCom(codigo))
                    f(d, h->GetHora(), h);
    }

private:
    void DestroyDias();

    std::vector<Dia*> m_dias;
    bool m_bAlterado = false;
    int m_nAulas = 0;
    int m_nDias = 0;
    int m_nHorasDia = 0;
};
