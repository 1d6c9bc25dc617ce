#pragma once

#include "framework/OrvoView.h"

#include <QStringList>

class CReuniaoDoc;
class QPrinter;
class QStandardItemModel;
class QTabBar;
class QTableView;

// The meetings window: one tab per hypothesis of the plan ("Hip. 1" ...), and for the selected
// one a row per group with its classes, their rooms and the group's date. A class's room is
// chosen in place from the rooms not yet given in the row. The window exports the selected
// hypothesis as CSV and prints it as a calendar of class boxes.
class CReuniaoView : public COrvoView {
    Q_OBJECT
public:
    explicit CReuniaoView(CReuniaoDoc* doc, QWidget* parent = nullptr);

    CReuniaoDoc* GetReuniaoDoc() const;
    // Shows hypothesis a (a tab of the window): a room repeated in a row is dropped.
    void MostraHipotese(int a);
    // The rooms offered to the cell: " " and every room of the plan not given elsewhere in the row.
    QStringList EscolhasSala(int linha, int coluna) const;
    // The room chosen in a "Sala" cell becomes the class's room; " " leaves it without one.
    void OnSalaEscolhida(int linha, int coluna, const QString& sala);

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    // The save dialog, then the CSV file of the current hypothesis.
    void OnExportar();
    // Prints the current hypothesis, through the print dialog or its preview.
    void OnImprimir(bool previsao);
    void Imprime(QPrinter* printer);

    QTabBar* GetTabs() const { return m_pTabs; }
    QTableView* GetTabela() const { return m_pTabela; }
    QStandardItemModel* GetModelo() const { return m_pModelo; }

private:
    void OnInitialUpdate();

    QTabBar* m_pTabs;
    QTableView* m_pTabela;
    QStandardItemModel* m_pModelo;
    int m_nTurmas = 0;
};
