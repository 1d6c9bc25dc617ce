#pragma once

#include <QString>

#include <vector>

class DiscAtrib;
class DiscTurmas;

// The assignments of a spacing rule as the spacing form edits them: one shared subject per
// subject, lesson type and division number, each listing the classes whose assignment takes
// part. The list owns its entries.
class CListaDiscTurmas {
public:
    CListaDiscTurmas() = default;
    CListaDiscTurmas(const CListaDiscTurmas&) = delete;
    CListaDiscTurmas& operator=(const CListaDiscTurmas&) = delete;
    ~CListaDiscTurmas();

    // The assignment's class joins the entry of its subject, type and division (once), or a new
    // entry is made for it.
    void Adiciona(const DiscAtrib* disc);
    // The class leaves the entry of that label; an entry left without classes goes. True when the
    // entry went.
    bool RemoveTurma(const QString& descricao, const QString& turma);
    // Every entry of that label goes.
    void RemoveEntradas(const QString& descricao);
    void Limpa();

    const std::vector<DiscTurmas*>& GetEntradas() const { return m_Entradas; }
    int GetCount() const { return static_cast<int>(m_Entradas.size()); }
    // A rule over a single shared subject spaces the lessons of each class apart: only within the
    // same class, always.
    bool IsUmaSoEntrada() const { return m_Entradas.size() == 1; }

private:
    std::vector<DiscTurmas*> m_Entradas;
};
