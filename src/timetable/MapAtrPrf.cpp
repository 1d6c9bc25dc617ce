/*
 * Crosses teachers with classes in a text grid. Init gathers the classes into m_Turmas and then
 * runs the base Init, which calls BuildRows and BuildColumns; both walk m_Turmas in the same
 * order, and that alone keeps cell k of a row under heading k. A double click ends in OpenEntity,
 * which finds the teacher by the name in the row's first cell.
 */
#include "timetable/MapAtrPrf.h"

#include "controls/GridWnd.h"
#include "framework/FramePrincipal.h"
#include "model/DiscAtrib.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CMapAtrPrf::CMapAtrPrf(CDocTemplate* tmpl) : CMapaDoc(tmpl) {
    SetTitle(QStringLiteral("Docentes Atribuidos"));
}

void CMapAtrPrf::Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina* disciplina) {
    // Filled before the base Init, which builds rows and columns at once; without a solution the
    // list stays empty and the map shows the name column only.
    m_Turmas.clear();
    if (tabHora && tabHora->GetSolucao())
        for (TurmaHorario* th : tabHora->GetTurmasEmUso())
            if (th && th->GetTurma() && th->GetTurma()->IsActiveInEpoca(tabHora->GetEpoca()) &&
                th->GetNumDiscs() > 0)
                m_Turmas.push_back(th);
    CMapaDoc::Init(tabHora, mainFrame, disciplina);
}

void CMapAtrPrf::BuildRows() {
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    for (ProfessorHorario* ph : m_pTabHora->GetProfessoresEmUso()) {
        if (!ph || !ph->GetProfessor() || !ph->GetProfessor()->IsActiveInEpoca(m_pTabHora->GetEpoca()) ||
            ph->GetNumDiscs() < 1)
            continue;
        QStringList linha{ph->GetNome()};
        for (TurmaHorario* th : m_Turmas) {
            QString texto;
            if (auto discs = th->GetDiscsComProfessor(ph))
                for (const DiscAtrib* d : *discs)
                    AcrescentaNome(texto, d->GetDescricao());
            // Added even when empty, so that later classes stay under their own headings.
            linha << texto;
        }
        m_Linhas.push_back(linha);
    }
}

void CMapAtrPrf::BuildColumns() {
    m_Cabecalhos = {GetNameHeading()};
    m_Larguras = {20};
    for (TurmaHorario* th : m_Turmas) {
        m_Cabecalhos << th->GetNome();
        m_Larguras.push_back(5);
    }
    if (!m_pGrid)
        return;
    m_pGrid->SetDados(m_Cabecalhos, &m_Linhas);
    for (int c = 0; c < m_Cabecalhos.size(); ++c)
        m_pGrid->SetColumnWidth(c, m_Larguras[static_cast<size_t>(c)]);
    m_pGrid->SelectRow(0);
}

void CMapAtrPrf::OpenEntity(const QString& nome) {
    if (m_pTabHora)
        Abre(CFramePrincipal::AbreDocentes, m_pTabHora->GetProfessorHorarioPorNomeEmUso(nome));
}
