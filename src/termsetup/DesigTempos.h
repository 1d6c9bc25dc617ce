#pragma once

#include "termsetup/DesigDlg.h"

#include <vector>

// The page "Tempos": the names of the open term's time slots and which of them are teaching
// slots (the check mark), written to its hour-name table. Under the structure lock the marks
// cannot change.
class CDesigTempos : public CDesigDlg {
    Q_OBJECT
public:
    explicit CDesigTempos(TabHora* tabHora, QWidget* parent = nullptr);

    void OnNovo() override;
    bool OnKeydownLista(int tecla) override;
    bool OnApply() override;
    // Flips the row's mark, unless locked.
    void AlternaMarca(QTreeWidgetItem* item);
    // The marks in list order.
    std::vector<bool> GetMarcas() const;

protected:
    void PreencheLista() override;
    void OnItemChanged(QTreeWidgetItem* item) override;

private:
    QTreeWidgetItem* NovoTempo(const QString& texto, int posicao, bool marcado);
};
