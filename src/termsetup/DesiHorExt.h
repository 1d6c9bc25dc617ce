#pragma once

#include "termsetup/DesigDlg.h"

#include <utility>
#include <vector>

// The page "Horas Extra Aulas": the open term's extra hours, sorted by name, each with its key.
// New ones take the lowest free key; one in use (support lessons, teacher service) or any while
// teachers have recorded extra hours cannot be deleted.
class CDesiHorExt : public CDesigDlg {
    Q_OBJECT
public:
    explicit CDesiHorExt(TabHora* tabHora, QWidget* parent = nullptr);

    void OnInitDialog() override;
    void OnNovo() override;
    bool OnKeydownLista(int tecla) override;
    bool OnApply() override;
    // The lowest positive key no row uses.
    int GetNovaChave() const;
    // Whether the key is used by the term's support lessons or teacher service.
    bool VerificaUso(int chave) const;
    // The keys and names in list order.
    std::vector<std::pair<int, QString>> GetHoras() const;

protected:
    void PreencheLista() override;
    void OnEndLabelEdit(QTreeWidgetItem* item) override;

private:
    void OnSeleccao();
    QTreeWidgetItem* NovaHora(int chave, const QString& nome);
};
