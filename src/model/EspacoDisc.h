#pragma once

#include <vector>

class DiscAtrib;

// The older spacing rule between two assignments. A day spacing of 0 or more
// keeps their lessons apart; -1 asks them to lie near each other. When one
// member leaves, the remaining one fills both places.
class EspacoDisc {
public:
    EspacoDisc(const std::vector<DiscAtrib*>& membros, int dias, int horas, int numero);
    EspacoDisc(const EspacoDisc&) = delete;
    EspacoDisc& operator=(const EspacoDisc&) = delete;
    ~EspacoDisc();

    void AddDiscAtrib(DiscAtrib* disc);
    void RemoveDiscAtrib(DiscAtrib* disc);
    // The member that is not the given assignment; the assignment itself when
    // both are. Throws std::invalid_argument on a rule without two members.
    DiscAtrib* GetOutra(const DiscAtrib* disc) const;
    bool Matches(const std::vector<DiscAtrib*>& discs, int numero) const;

    int GetNumero() const { return m_Numero; }
    int GetDias() const { return m_Dias; }
    int GetHoras() const { return m_Horas; }
    const std::vector<DiscAtrib*>& GetMembros() const { return m_Membros; }

private:
    int m_Numero = 0;
    std::vector<DiscAtrib*> m_Membros;
    int m_Dias = 0;
    int m_Horas = 0;
};
