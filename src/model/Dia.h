#pragma once

#include "model/Hora.h"

#include <memory>
#include <vector>

// One day of a weekly grid: its cells in ascending hour order, one per hour at most.
// An hour without a cell reads as empty, not prohibited, choice 0, not reserved, not in the
// lunch window and a teaching hour.
class Dia {
public:
    explicit Dia(int horasDia);
    Dia(const Dia& other);
    Dia& operator=(const Dia&) = delete;
    ~Dia();

    // Cell queries.
    Hora* GetHora(int hora) const;
    const AulaList* GetAulas(int hora) const;
    bool HasAulas(int hora) const;
    bool IsProibida(int hora) const;
    int GetEscolha(int hora) const;
    bool IsReservada(int hora) const;
    bool IsHoraAlmoco(int hora) const;
    bool IsHoraLectiva(int hora) const;
    bool IsAulaFixa(int hora) const;
    // The first lesson of the same assignment (by identity of assignment), or null.
    Aula* GetAulaDisc(const DiscAtrib* disc, int hora) const;
    // The cell's lessons of the same assignment; null when none.
    std::unique_ptr<AulaList> GetAulasDisc(const DiscAtrib* disc, int hora) const;
    // The first hour >= from holding a lesson of the same assignment; 0 when none.
    int GetProximaHoraDisc(const DiscAtrib* disc, int from) const;
    int GetDuracaoBlocoDisc(const DiscAtrib* disc, int hora) const;
    int GetDuracaoBlocoSala(const DiscAtrib* disc, const SalaHorario* sala, int hora) const;

    // Day counts.
    int GetNumAulas() const;
    bool HasAulasDia() const;
    int GetNumHorasLivres() const;
    int CountHorasEscolha(int nivel) const;
    int GetNumHorasProibidas() const;

    // Marks.
    void SetProibicao(int hora);
    void ClearProibicao(int hora);
    void SetEscolha(int hora, int nivel);
    void ClearEscolha(int hora);
    void SetHoraAlmoco(int hora);
    void ClearHoraAlmoco(int hora);
    void ClearAlmoco();
    void SetIntervalo(int hora);
    void ClearIntervalo(int hora);
    void SetReserva(int hora);
    void ClearReserva(int hora);
    void SetAlterado(int hora);
    bool SetAulaFixa(int hora, bool force);
    // Toggles the fixed mark of the cell's lessons as SetAulaFixa does, and gives the new mark to
    // the rest of each class lesson's block (the hours next to it, no break between, of the same
    // assignment in the same room): the block the optimiser places, and keeps, as one. The hours
    // changed go to horas when given; false for a cell without lessons.
    bool SetAulaFixaBloco(int hora, std::vector<int>* horas = nullptr);
    // Returns whether something was cleared.
    bool ClearPreferencias();
    void CopyPreferencias(const Dia& other);

    // Lessons.
    void AddAula(Aula* aula, int hora);
    int RemoveAulaHora(Aula* aula, int hora);
    int RemoveAulaDiscHora(const DiscAtrib* disc, int hora);
    int RemoveAulaDisc(const DiscAtrib* disc, int hora) { return RemoveAulaDiscHora(disc, hora); }
    int RemoveAllAulasDisc(const DiscAtrib* disc);
    int RemoveAulasHora(int hora);
    int RemoveAllAulas();
    // Empties every cell (reservation marks stay); returns the lessons removed.
    int Limpar();
    // Destroys the hour's cell with its lessons and marks; returns the lessons destroyed.
    int RemoveHora(int hora);

    // Gaps and lunch.
    int CountFuros(bool manha) const;
    bool IsFuro(int hora) const;
    int GetInicioIntervaloAlmoco() const;
    int GetHoraAlmoco() const { return GetInicioIntervaloAlmoco() - 1; }

    bool IsAlterado() const { return m_bAlterado; }
    void SetAlteradoDia(bool v) { m_bAlterado = v; }
    void ClearAlterado();
    int GetHorasDia() const { return m_nHorasDia; }
    const std::vector<Hora*>& GetCells() const { return m_cells; }

    template <class F> void ForEachHora(F&& f) const {
        for (Hora* h : m_cells)
            f(h);
    }

private:
    // The cell for the hour, created at its sorted place when missing.
    Hora* GetOrCreate(int hora);
    // Index of the cell with that hour, or -1.
    int IndexOf(int hora) const;
    // Cell index bounds [first, last] of the morning and afternoon halves; -1 for an empty half.
    void GetMetades(int& manhaFim, int& tardeInicio) const;

    std::vector<Hora*> m_cells;
    bool m_bAlterado = false;
    int m_nHorasDia = 0;
};
