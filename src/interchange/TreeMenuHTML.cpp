/*
 * Builds the menu of a timetable site as sorted entries and writes it between the page's header
 * and footer. Cria picks the concrete menu, one of the Add methods fills it, and Write then goes
 * through WriteNodes. The list menus share one path for filling and writing, which asks the
 * concrete class for the timetables, the entry of each and its item id. Entries are placed in
 * order as they arrive, so writing needs no sort.
 */
#include "interchange/TreeMenuHTML.h"

#include "interchange/PaginaSite.h"
#include "interchange/TreeMenuTurmasHTML.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

std::unique_ptr<CTreeMenuHTML> CTreeMenuHTML::Cria(int tipo) {
    switch (tipo) {
    case TemHorario::TIPO_TURMA:
        return std::make_unique<CTreeMenuTurmasHTML>();
    case TemHorario::TIPO_PROFESSOR:
        return std::make_unique<CTreeMenuDocentesHTML>();
    case TemHorario::TIPO_SALA:
        return std::make_unique<CTreeMenuSalasHTML>();
    default:
        return nullptr;
    }
}

SMenuHTML CTreeMenuHTML::Write() const {
    SMenuHTML menu;
    menu.html = CPaginaSite::CabecalhoMenu();
    WriteNodes(menu);
    menu.html += CPaginaSite::RodapeMenu();
    return menu;
}

NodeMenuHTML* CTreeMenuHTML::Procura(const Nodes& nodes, const QString& nome, Qt::CaseSensitivity cs) {
    for (const auto& node : nodes)
        if (node->GetNome().compare(nome, cs) == 0)
            return node.get();
    return nullptr;
}

void CTreeMenuHTML::Insere(Nodes& nodes, std::unique_ptr<NodeMenuHTML> node, Qt::CaseSensitivity cs) {
    const QString nome = node->GetNome();
    const auto maior = std::find_if(nodes.begin(), nodes.end(),
                                    [&](const auto& n) { return n->GetNome().compare(nome, cs) > 0; });
    nodes.insert(maior, std::move(node));
}

// The existing entry takes over the weeks, and the node given is destroyed on return. Calls on one
// list must keep to the same cs, since Insere relies on the list being sorted by it.
void CTreeMenuHTML::Junta(Nodes& nodes, std::unique_ptr<NodeMenuHTML> node, Qt::CaseSensitivity cs) {
    if (NodeMenuHTML* igual = Procura(nodes, node->GetNome(), cs)) {
        for (CSolucaoHorario* solucao : node->GetSolucoes())
            igual->AddSolucao(solucao);
        return;
    }
    Insere(nodes, std::move(node), cs);
}

// ---- Teachers and rooms -------------------------------------------------------------------

void CTreeMenuListaHTML::AddSolucoes(const std::vector<CSolucaoHorario*>& solucoes) {
    for (CSolucaoHorario* solucao : solucoes)
        for (TemHorario* horario : Horarios(*solucao))
            if (auto node = CriaNode(horario, solucao))
                Junta(m_Nodes, std::move(node), Qt::CaseSensitive);
}

// Timetables with equal labels keep the order given. Each pointer must be non-null, since its
// owner is read before CriaNode checks the type.
void CTreeMenuListaHTML::AddHorarios(const std::vector<TemHorario*>& horarios) {
    for (TemHorario* horario : horarios)
        if (auto node = CriaNode(horario, horario->GetOwner()))
            Insere(m_Nodes, std::move(node), Qt::CaseSensitive);
}

void CTreeMenuListaHTML::WriteNodes(SMenuHTML& menu) const {
    const int n = static_cast<int>(m_Nodes.size());
    // Each entry gets its start as a fraction of the whole menu: the third of 4 gets 0.5. An empty
    // list never reaches the division.
    for (int i = 0; i < n; ++i)
        m_Nodes[static_cast<size_t>(i)]->Write(menu, Id(i), static_cast<double>(i) / n, n);
}

std::vector<TemHorario*> CTreeMenuDocentesHTML::Horarios(const CSolucaoHorario& solucao) const {
    return {solucao.GetProfessores().begin(), solucao.GetProfessores().end()};
}

std::unique_ptr<NodeMenuHTML> CTreeMenuDocentesHTML::CriaNode(TemHorario* horario,
                                                              CSolucaoHorario* solucao) const {
    // A timetable of another kind, or one with no teacher, yields null, and the caller leaves it
    // out of the menu.
    auto* professor = dynamic_cast<ProfessorHorario*>(horario);
    if (!professor || !professor->GetProfessor())
        return nullptr;
    return std::make_unique<NodeDocente>(professor->GetProfessor(), solucao);
}

QString CTreeMenuDocentesHTML::Id(int i) const {
    return QString::number(i);
}

std::vector<TemHorario*> CTreeMenuSalasHTML::Horarios(const CSolucaoHorario& solucao) const {
    return {solucao.GetSalas().begin(), solucao.GetSalas().end()};
}

std::unique_ptr<NodeMenuHTML> CTreeMenuSalasHTML::CriaNode(TemHorario* horario,
                                                           CSolucaoHorario* solucao) const {
    auto* sala = dynamic_cast<SalaHorario*>(horario);
    if (!sala || !sala->GetSala())
        return nullptr;
    return std::make_unique<NodeSala>(sala->GetSala(), solucao);
}

QString CTreeMenuSalasHTML::Id(int i) const {
    // The width is a minimum: 7 gives "007", 1000 stays "1000".
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}
