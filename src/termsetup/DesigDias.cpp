/*
 * Lists the term's days by name, with the order of the rows as their only identity: no key is
 * kept, and OnApply passes the names in list order. Editing, moving and deleting come from
 * CDesigDlg.
 */
#include "termsetup/DesigDias.h"

#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

CDesigDias::CDesigDias(TabHora* tabHora, QWidget* parent)
    : CDesigDlg(tabHora, QStringLiteral("Dias"), QStringLiteral("Lista dos Dias"), parent) {
    OnInitDialog();
}

void CDesigDias::PreencheLista() {
    const TEpoca* epoca = GetEpoca();
    if (!epoca)
        return;
    // Days count from 1, and -1 appends, which keeps the term's order.
    for (int i = 1; i <= epoca->GetNumero_Dias(); ++i)
        NovoItem(epoca->GetNomeDia(i), -1);
}

void CDesigDias::OnNovo() {
    InsereItem(QStringLiteral("Novo Dia"));
}

bool CDesigDias::OnKeydownLista(int tecla) {
    // Insert makes a row of its own name.
    if (tecla == Qt::Key_Insert && !IsBloqueada() && !GetLista()->selectedItems().isEmpty()) {
        InsereItem(QStringLiteral("Novo"));
        return true;
    }
    return CDesigDlg::OnKeydownLista(tecla);
}

bool CDesigDias::OnApply() {
    if (!IsModified() || !GetTabHora() || !GetEpoca())
        return true;
    if (!GetTabHora()->GravaTabelaDias(GetNomes()))
        return false;
    SetModificado(false);
    return true;
}
