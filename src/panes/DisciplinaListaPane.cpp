/*
 * Lists a class's subject assignments with the time units each still has to place. The constructor
 * collects the assignments once; m_Ordem holds indexes into them and gives the order of the rows.
 * Every refresh rebuilds the rows and reads the counts anew. The pane does not own the
 * assignments, which must outlive it.
 */
#include "panes/DisciplinaListaPane.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

#include <QHeaderView>
#include <QTreeWidget>

CDisciplinaListaPane::CDisciplinaListaPane(const QString& titulo, QWidget* dono, TurmaHorario* turma)
    : CListDockPane(titulo, dono), m_pTurma(turma) {
    m_pLista->setHeaderLabels({QStringLiteral("Disciplina"), QStringLiteral("Tempos por Atribuir")});
    SetColumnTypes({TipoTexto, TipoNumero});
    if (m_pTurma) {
        for (DiscAtrib* disc : m_pTurma->GetDiscAtribs()) {
            if (!disc)
                continue;
            m_Ordem.push_back(static_cast<int>(m_Entradas.size()));
            m_Entradas.push_back(disc);
        }
    }
    ShowList();
    SortByColumn(0, true);
    // Rows are drawn from m_Ordem, so the list is built again after the sort.
    ShowList();
}

// An index out of range gives null, which ShowList turns into an empty name and a count of 0.
DiscAtrib* CDisciplinaListaPane::GetDisc(int entrada) const {
    return entrada < 0 || entrada >= static_cast<int>(m_Entradas.size())
               ? nullptr
               : m_Entradas[static_cast<size_t>(entrada)];
}

void CDisciplinaListaPane::ShowList() {
    // The selection is kept as a row position and put back at the end. Signals are blocked
    // meanwhile, so that the rebuilding does not pass for a choice by the user.
    const int lembrada = m_nSelecionada;
    DeleteAllRows();
    m_pLista->blockSignals(true);
    for (int i : m_Ordem) {
        const DiscAtrib* disc = GetDisc(i);
        auto* item = new QTreeWidgetItem(m_pLista);
        item->setText(0, disc ? disc->GetDescricao() : QString());
        item->setText(1, QString::number(disc ? disc->GetTemposPorColocar() : 0));
    }
    if (lembrada >= 0 && lembrada < m_pLista->topLevelItemCount()) {
        m_pLista->setCurrentItem(m_pLista->topLevelItem(lembrada));
        m_pLista->scrollToItem(m_pLista->topLevelItem(lembrada));
    }
    m_pLista->blockSignals(false);
    m_nSelecionada = lembrada;
}
