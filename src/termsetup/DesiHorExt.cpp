/*
 * Edits the term's extra hours as a list sorted by name, in which each row carries its key as item
 * data. The base page supplies the buttons, the renaming and the lock; this one replaces the lock
 * with its own rules, from the term and the teachers when it is filled and from the database when
 * a row is selected. Renaming leaves the key alone, so records that refer to an hour still find
 * it. OnApply hands over the whole list of keys and names.
 */
#include "termsetup/DesiHorExt.h"

#include "controls/ListCtrlEx.h"
#include "db/ADOException.h"
#include "formscore/VerificaCampos.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QPushButton>

CDesiHorExt::CDesiHorExt(TabHora* tabHora, QWidget* parent)
    : CDesigDlg(tabHora, QStringLiteral("Horas Extra Aulas"), QStringLiteral("Lista das Horas Extra Aulas"),
                parent) {
    GetLista()->SetOrdenada(true);
    // The order follows the names, so moving rows by hand has no meaning here.
    GetSobe()->hide();
    GetDesce()->hide();
    connect(GetLista(), &QTreeWidget::itemSelectionChanged, this, &CDesiHorExt::OnSeleccao);
    OnInitDialog();
}

void CDesiHorExt::OnInitDialog() {
    // The base call fills the list and sets its buttons by the grid lock. The lines below must
    // follow it, as they override that result: adding stays possible even when the grid is in use.
    CDesigDlg::OnInitDialog();
    GetNovo()->setEnabled(true);
    bool servico = false;
    // The teachers the assignment document holds out of the solution count too.
    if (const TabHora* tab = GetTabHora())
        for (const TemHorario* horario : tab->GetHorariosEpoca())
            if (const auto* p = dynamic_cast<const ProfessorHorario*>(horario))
                servico = servico || !p->GetServicoChaves().empty();
    const bool bloqueada = (GetEpoca() && GetEpoca()->IsConsolidada()) || servico;
    SetBloqueada(bloqueada);
    GetApagar()->setEnabled(!bloqueada);
}

// The key lives under Qt::UserRole, while the base page keeps the former name under the next role,
// so neither overwrites the other.
QTreeWidgetItem* CDesiHorExt::NovaHora(int chave, const QString& nome) {
    QTreeWidgetItem* item = NovoItem(nome, -1);
    item->setData(0, Qt::UserRole, chave);
    return item;
}

void CDesiHorExt::PreencheLista() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    for (int i = 0; i < epoca->GetNumHorasExtra(); ++i)
        NovaHora(epoca->GetChaveHoraExtraAt(i), epoca->GetNomeHoraExtraAt(i));
}

// Reads the keys from the rows, not from the term, so hours added but not yet stored count as
// taken and two new rows in succession get different keys.
int CDesiHorExt::GetNovaChave() const {
    std::vector<int> chaves;
    for (int i = 0; i < GetLista()->GetItemCount(); ++i)
        chaves.push_back(GetLista()->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return VerificaCampos::NovaChave(chaves);
}

void CDesiHorExt::OnNovo() {
    // Taken before the row exists, so that the list holds just the keys already in use.
    const int chave = GetNovaChave();
    QTreeWidgetItem* item = NovaHora(chave, QStringLiteral("Nova Hora Extra Lectiva"));
    GetLista()->setFocus();
    GetLista()->clearSelection();
    GetLista()->setCurrentItem(item);
    // Selecting the row runs OnSeleccao, which looks the new key up in the database.
    item->setSelected(true);
    GetLista()->editItem(item, 0);
    SetModificado(true);
}

bool CDesiHorExt::OnKeydownLista(int tecla) {
    // Insert adds an extra hour also under the lock.
    if (tecla == Qt::Key_Insert && !GetLista()->selectedItems().isEmpty()) {
        OnNovo();
        return true;
    }
    return CDesigDlg::OnKeydownLista(tecla);
}

void CDesiHorExt::OnEndLabelEdit(QTreeWidgetItem* item) {
    // The sorted list has put the row in its place; it stays the one shown and chosen.
    GetLista()->scrollToItem(item);
    GetLista()->clearSelection();
    GetLista()->setCurrentItem(item);
    item->setSelected(true);
}

// The second query runs when the first finds nothing. A database error is shown and answered with
// true, so an hour whose use is unknown counts as used and is not offered for deletion.
bool CDesiHorExt::VerificaUso(int chave) const {
    const TEpoca* epoca = GetEpoca();
    if (!GetTabHora() || !epoca)
        return false;
    try {
        const QVariantList valores{epoca->GetNumEpoca(), chave};
        return GetTabHora()->TemLinhas(
                   QStringLiteral("SELECT NumEpoca FROM AulasApoio WHERE NumEpoca=? AND HoraExtra=?"),
                   valores) ||
               GetTabHora()->TemLinhas(
                   QStringLiteral("SELECT NumEpoca FROM ServicoDocente WHERE NumEpoca=? AND NumHoraExtra=?"),
                   valores);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return true;
    }
}

void CDesiHorExt::OnSeleccao() {
    const QList<QTreeWidgetItem*> itens = GetLista()->selectedItems();
    if (itens.isEmpty())
        return;
    const bool usada = VerificaUso(itens.front()->data(0, Qt::UserRole).toInt());
    // The button and the lock change together because the Delete key checks the lock and not the
    // button.
    GetApagar()->setEnabled(!usada);
    SetBloqueada(usada);
}

std::vector<std::pair<int, QString>> CDesiHorExt::GetHoras() const {
    std::vector<std::pair<int, QString>> horas;
    for (int i = 0; i < GetLista()->GetItemCount(); ++i) {
        const QTreeWidgetItem* item = GetLista()->topLevelItem(i);
        horas.emplace_back(item->data(0, Qt::UserRole).toInt(), item->text(0));
    }
    return horas;
}

bool CDesiHorExt::OnApply() {
    if (!IsModified() || !GetTabHora() || !GetEpoca())
        return true;
    if (!GetTabHora()->GravaTabelaHorasExtra(GetHoras()))
        return false;
    SetModificado(false);
    return true;
}
