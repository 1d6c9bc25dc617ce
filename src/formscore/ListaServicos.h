#pragma once

#include <vector>

// The non-teaching services of a teacher as the teacher form edits them: the extra-hour kinds
// and their hours, in two parallel lists, each kind at most once.
class ListaServicos {
public:
    // The kind's hours replaced, or the kind added at the end.
    void Adiciona(unsigned tipo, double horas);
    // The kind removed; false when it is not listed.
    bool Remove(unsigned tipo);
    void Limpa();
    // The index of the kind; -1 when it is not listed.
    int Procura(unsigned tipo) const;

    const std::vector<unsigned>& GetTipos() const { return m_Tipos; }
    const std::vector<double>& GetHoras() const { return m_Horas; }

private:
    std::vector<unsigned> m_Tipos;
    std::vector<double> m_Horas;
};
