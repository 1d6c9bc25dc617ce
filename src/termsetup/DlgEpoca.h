#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class CADODatabase;
class QCheckBox;
class QTreeWidget;

// The chooser "Épocas" of one level of the term hierarchy as a list: the terms (parent 0) or the
// weeks of one term. It returns the numbers of one or several chosen rows, in the order they
// stand on the screen at OK. Column headings sort: the names by their text, the dates by date.
class CDlgEpoca : public QDialog {
    Q_OBJECT
public:
    // Compare kinds of the columns.
    enum { CompararSigla = 0, CompararData = 1 };

    // resultado receives the chosen numbers (emptied now and at OK); pai 0 lists the terms, a
    // term's number its weeks; mostraDistancias shows the check box "Distâncias entre si".
    CDlgEpoca(CADODatabase* db, std::vector<int>* resultado, bool multipla, QWidget* parent, int pai = 0,
              bool mostraDistancias = false);

    // Accepted only when at least one row was chosen.
    void accept() override;
    // The sigla of the chosen row at that index; empty outside the chosen rows.
    QString GetEpocaEscolhida(int indice) const;
    // Whether "Distâncias entre si" was ticked at OK.
    bool GetDistanciasEntreSi() const { return m_bDistancias; }

    QTreeWidget* GetLista() const { return m_pLista; }
    // Sorts by a column as a heading click does: ascending unless it is sorted ascending already.
    void OrdenaColuna(int coluna);

private:
    void CarregaEpocas(CADODatabase* db);

    std::vector<int>* m_pResultado;
    int m_nPai;
    bool m_bDistancias;
    QTreeWidget* m_pLista = nullptr;
    QCheckBox* m_pDistancias = nullptr;
    QStringList m_Escolhidas;
    std::vector<int> m_Tipos;
};
