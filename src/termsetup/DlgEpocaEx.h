#pragma once

#include <QDialog>

#include <set>

class CADODatabase;
class QTreeWidget;

// The chooser "Épocas" of the whole term hierarchy as a tree: the terms, and under each its
// weeks. It returns the number of the one item chosen (0 when none). It opens on the open term
// (or week), chosen already: OK and Return open it again, as a reader does to see what the writer
// saved.
class CDlgEpocaEx : public QDialog {
    Q_OBJECT
public:
    // 'aberta': the number of the open term (0: none, nothing chosen).
    CDlgEpocaEx(CADODatabase* db, QWidget* parent = nullptr, int aberta = 0);

    int GetNumEpoca() const { return m_nNumEpoca; }
    QTreeWidget* GetArvore() const { return m_pArvore; }

private:
    void CarregaNivel(CADODatabase* db, int pai, class QTreeWidgetItem* item);
    void SelecionaAberta(int aberta);

    QTreeWidget* m_pArvore = nullptr;
    int m_nNumEpoca = 0;
    std::set<int> m_Vistos;
};
