/*
 * Shows the time slots of the open term as checkable rows and writes them back as two parallel
 * vectors, names and marks, in row order. NovoTempo makes the rows for both the first fill and new
 * slots, and OnApply clears the modified state only after a successful write.
 */
#include "termsetup/DesigTempos.h"

#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QLabel>
#include <QLayout>

CDesigTempos::CDesigTempos(TabHora* tabHora, QWidget* parent)
    : CDesigDlg(tabHora, QStringLiteral("Tempos"), QStringLiteral("Lista dos Tempos"), parent) {
    auto* nota = new QLabel(QStringLiteral("Apenas os tempos assinalados são tempos lectivos."), this);
    if (auto* grelha = qobject_cast<QGridLayout*>(layout()))
        grelha->addWidget(nota, 5, 0, 1, 2);
    // Runs here because virtual calls made in the base constructor would not yet reach this
    // class's overrides.
    OnInitDialog();
}

// Only the sign of posicao matters: a negative one goes through NovoItem, any other through
// InsereItem.
QTreeWidgetItem* CDesigTempos::NovoTempo(const QString& texto, int posicao, bool marcado) {
    QTreeWidgetItem* item = posicao < 0 ? NovoItem(texto, -1) : InsereItem(texto);
    // Setting flags and mark would emit itemChanged as if the user had edited the row. The earlier
    // blocking state is restored afterwards, in case a caller had already blocked the list.
    const bool antes = GetLista()->blockSignals(true);
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsUserCheckable, !IsBloqueada());
    item->setFlags(flags);
    item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    GetLista()->blockSignals(antes);
    return item;
}

void CDesigTempos::PreencheLista() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    // Slots count from 1 and rows from 0, so in an empty list slot 1 becomes row 0.
    for (int i = 1; i <= epoca->GetNumero_Horas(); ++i)
        NovoTempo(epoca->GetNomeHora(i), -1, epoca->IsHoraMarcada(i));
}

void CDesigTempos::OnNovo() {
    NovoTempo(QStringLiteral("Novo Tempo"), 0, false);
}

bool CDesigTempos::OnKeydownLista(int tecla) {
    if (tecla == Qt::Key_Space) {
        const QList<QTreeWidgetItem*> itens = GetLista()->selectedItems();
        if (!itens.isEmpty())
            AlternaMarca(itens.front());
        return true;
    }
    return CDesigDlg::OnKeydownLista(tecla);
}

void CDesigTempos::AlternaMarca(QTreeWidgetItem* item) {
    if (!item || IsBloqueada())
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CDesigTempos::OnItemChanged(QTreeWidgetItem*) {
    SetModificado(true);
}

std::vector<bool> CDesigTempos::GetMarcas() const {
    std::vector<bool> marcas;
    for (int i = 0; i < GetLista()->GetItemCount(); ++i)
        marcas.push_back(GetLista()->topLevelItem(i)->checkState(0) == Qt::Checked);
    return marcas;
}

// Having nothing to write counts as success; after a failure the page stays modified, so the next
// attempt writes again.
bool CDesigTempos::OnApply() {
    if (!IsModified() || !GetTabHora() || !GetEpoca())
        return true;
    if (!GetTabHora()->GravaTabelaHoras(GetNomes(), GetMarcas()))
        return false;
    SetModificado(false);
    return true;
}
