/*
 * Builds the table of one subject's lessons by hour and day. BuildRows gathers the subject's
 * lessons from the classes in use, decides which days get a column and fills m_Dias and m_Linhas.
 * BuildColumns reads both to make headings and widths, so it has to run after BuildRows.
 */
#include "timetable/DiscTurDoc.h"

#include "controls/GridWnd.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <algorithm>

CDiscTurDoc::CDiscTurDoc(CDocTemplate* tmpl) : CMapaDoc(tmpl) {}

void CDiscTurDoc::Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina* disciplina) {
    // Stored before the base Init runs, so that whatever runs from there already finds the
    // subject.
    m_pDisciplina = disciplina;
    SetTitle(QStringLiteral("Disciplina - ") + (disciplina ? disciplina->GetNome() : QString()));
    CMapaDoc::Init(tabHora, mainFrame, disciplina);
}

void CDiscTurDoc::BuildRows() {
    m_Dias.clear();
    std::vector<DiscAtrib*> discs;
    if (m_pTabHora && m_pTabHora->GetSolucao() && m_pDisciplina)
        for (TurmaHorario* th : m_pTabHora->GetTurmasEmUso()) {
            if (!th || !th->GetTurma() || !th->GetTurma()->IsActiveInEpoca(m_pTabHora->GetEpoca()) ||
                th->GetNumDiscs() < 1)
                continue;
            for (DiscAtrib* d : th->GetDiscAtribs())
                if (d && d->GetDisciplina() && d->GetDisciplina()->GetSigla() == m_pDisciplina->GetSigla())
                    discs.push_back(d);
        }
    // The cell texts by day and hour; a day gets a column when one of its cells has a text.
    std::vector<QStringList> porDia(static_cast<size_t>(m_nDias));
    for (int d = 1; d <= m_nDias; ++d) {
        bool temTexto = false;
        for (int h = 1; h <= m_nHoras; ++h) {
            QStringList turmas;
            for (DiscAtrib* disc : discs)
                if (disc->IsOcupada(d, h))
                    turmas << (disc->GetTurma() ? disc->GetTurma()->GetNome() : QString());
            porDia[static_cast<size_t>(d - 1)] << turmas.join(QLatin1Char('/'));
            // The list is tested, not the joined text: a lesson whose class is missing adds an
            // empty name and still gives its day a column.
            temTexto = temTexto || !turmas.isEmpty();
        }
        if (temTexto)
            m_Dias.push_back(d);
    }
    for (int h = 1; h <= m_nHoras; ++h) {
        QStringList linha{GetNomeHora(h)};
        // Days and hours count from 1, the lists from 0: day 3, hour 2 is porDia[2][1].
        for (int d : m_Dias)
            linha << porDia[static_cast<size_t>(d - 1)][h - 1];
        m_Linhas.push_back(linha);
    }
}

void CDiscTurDoc::BuildColumns() {
    // Each column as wide as its heading and its longest text ("Segunda-feira" whole).
    auto largura = [this](int coluna, int minima) {
        // Widths are counted in characters and never fall below the given minimum.
        int chars = minima;
        for (const QStringList& linha : m_Linhas)
            if (coluna < linha.size())
                chars = std::max(chars, static_cast<int>(linha[coluna].size()));
        return chars;
    };
    m_Cabecalhos = {QString()};
    m_Larguras = {largura(0, 10)};
    for (int d : m_Dias) {
        m_Cabecalhos << GetNomeDia(d);
        // The heading was appended just before, so the last index is the new column. A heading of
        // 13 characters gives a width of at least 13, and the grid gets 3 more.
        m_Larguras.push_back(largura(static_cast<int>(m_Cabecalhos.size()) - 1,
                                     std::max(8, static_cast<int>(m_Cabecalhos.back().size()))));
    }
    if (!m_pGrid)
        return;
    m_pGrid->SetDados(m_Cabecalhos, &m_Linhas);
    for (int c = 0; c < m_Cabecalhos.size(); ++c)
        m_pGrid->SetColumnWidth(c, m_Larguras[static_cast<size_t>(c)] + 3);
    m_pGrid->SelectRow(0);
}
