#pragma once

#include <QDialog>

#include <vector>

class CMultiTree;
class QModelIndex;
class QPushButton;
class QStandardItem;

// The base of the tree pickers ("Escolha"): a tree of items grouped under closed/open folders,
// OK and "Cancelar". Each picker fills the tree when it is made and turns the selection into
// what its caller asked for on OK. exec() returns 1 (OK) or 2 (cancel). A double click on a
// leaf is OK; on a group it opens or closes the group.
class CDlgMultiTree : public QDialog {
    Q_OBJECT
public:
    enum { IDOK = 1, IDCANCEL = 2 };

    CDlgMultiTree(QWidget* parent, bool single);

    CMultiTree* GetTree() const { return m_pTree; }
    QPushButton* GetOkButton() const { return m_pOk; }
    // What OK does: the picker collects its result and closes.
    virtual void OnOK() = 0;
    void reject() override { done(IDCANCEL); }

protected:
    // The three pictures: closed group, open group, leaf.
    void SetImagens(int fechado, int aberto, int folha);

private:
    void OnDoubleClick(const QModelIndex& index);

    CMultiTree* m_pTree;
    QPushButton* m_pOk;
};
