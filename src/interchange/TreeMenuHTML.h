#pragma once

#include "interchange/NodeMenuHTML.h"

#include <Qt>

#include <memory>
#include <vector>

class CCurso;
class CSolucaoHorario;
class TemHorario;

// The menu of a site of timetables: a tree of entries, one per teacher, room or class (classes
// grouped by course), each unfolding into its weeks. It is filled either from whole solutions (the
// weeks of a calendar export: an entity's timetables of several weeks share one entry) or from the
// exported timetables, and written as the menu page and the list of pages it links to.
//
// Entries are kept in order of their labels, compared case-sensitively unless said otherwise: a
// new entry goes before the first whose label is greater, after the equal ones.
class CTreeMenuHTML {
public:
    using Nodes = std::vector<std::unique_ptr<NodeMenuHTML>>;

    CTreeMenuHTML() = default;
    CTreeMenuHTML(const CTreeMenuHTML&) = delete;
    CTreeMenuHTML& operator=(const CTreeMenuHTML&) = delete;
    virtual ~CTreeMenuHTML() = default;

    // The tree of a kind (0 classes, 1 teachers, 3 rooms); null for another.
    static std::unique_ptr<CTreeMenuHTML> Cria(int tipo);

    virtual void AddSolucoes(const std::vector<CSolucaoHorario*>& solucoes) = 0;
    virtual void AddHorarios(const std::vector<TemHorario*>& horarios) = 0;
    // The menu page with its entries in tree order, and the pages they link to.
    SMenuHTML Write() const;

    // The entry with that label; null when none.
    static NodeMenuHTML* Procura(const Nodes& nodes, const QString& nome, Qt::CaseSensitivity cs);
    // Puts the entry before the first whose label is greater.
    static void Insere(Nodes& nodes, std::unique_ptr<NodeMenuHTML> node, Qt::CaseSensitivity cs);
    // Puts the entry's week into the entry of the same label, or the entry in its place.
    static void Junta(Nodes& nodes, std::unique_ptr<NodeMenuHTML> node, Qt::CaseSensitivity cs);

protected:
    virtual void WriteNodes(SMenuHTML& menu) const = 0;
};

// The teachers' or the rooms' menu: one list of entries, numbered "%d" (teachers) or "%03d"
// (rooms). From solutions an entity's timetables of several weeks share the entry of its label;
// from timetables each is an entry of its own.
class CTreeMenuListaHTML : public CTreeMenuHTML {
public:
    void AddSolucoes(const std::vector<CSolucaoHorario*>& solucoes) override;
    void AddHorarios(const std::vector<TemHorario*>& horarios) override;
    const Nodes& GetNodes() const { return m_Nodes; }

protected:
    void WriteNodes(SMenuHTML& menu) const override;
    // The kind's timetables of a solution, the entry of one, and the item id of the i-th entry.
    virtual std::vector<TemHorario*> Horarios(const CSolucaoHorario& solucao) const = 0;
    virtual std::unique_ptr<NodeMenuHTML> CriaNode(TemHorario* horario, CSolucaoHorario* solucao) const = 0;
    virtual QString Id(int i) const = 0;

private:
    Nodes m_Nodes;
};

// The teachers, labelled by full name.
class CTreeMenuDocentesHTML : public CTreeMenuListaHTML {
protected:
    std::vector<TemHorario*> Horarios(const CSolucaoHorario& solucao) const override;
    std::unique_ptr<NodeMenuHTML> CriaNode(TemHorario* horario, CSolucaoHorario* solucao) const override;
    QString Id(int i) const override;
};

// The rooms, labelled by sigla.
class CTreeMenuSalasHTML : public CTreeMenuListaHTML {
protected:
    std::vector<TemHorario*> Horarios(const CSolucaoHorario& solucao) const override;
    std::unique_ptr<NodeMenuHTML> CriaNode(TemHorario* horario, CSolucaoHorario* solucao) const override;
    QString Id(int i) const override;
};
