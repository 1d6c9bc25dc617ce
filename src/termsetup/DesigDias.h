#pragma once

#include "termsetup/DesigDlg.h"

// The page "Dias": the names of the open term's days, written to its day-name table.
class CDesigDias : public CDesigDlg {
    Q_OBJECT
public:
    explicit CDesigDias(TabHora* tabHora, QWidget* parent = nullptr);

    void OnNovo() override;
    bool OnKeydownLista(int tecla) override;
    bool OnApply() override;

protected:
    void PreencheLista() override;
};
