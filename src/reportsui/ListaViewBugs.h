#pragma once

#include "model/BugData.h"
#include "reportsui/OrvoListaView.h"

#include <QStringList>

#include <vector>

class QTreeWidget;
class TabHora;

// The list of the data problems an import, export, merge or read met: one line per BugData row,
// the record and the problem, in record order (rows of one record in the order collected), a row
// marked 1 drawn in RGB(128, 37, 0); sorted, printed and exported as every report list. The rows
// are copied: the caller's array may go.
class CListaViewBugs : public COrvoListaView {
    Q_OBJECT
public:
    // Under "Registos alterados", with these two column headings.
    CListaViewBugs(const std::vector<BugData>& linhas, const QStringList& colunas, QWidget* parent = nullptr);
    // `textos`: the long title (window and page), the short title (the export's file name) and the
    // two headings; missing ones keep "Registos alterados", "", "Registo" and "Descrição do erro".
    CListaViewBugs(TabHora* tab, const std::vector<BugData>& linhas, const QStringList& textos,
                   QWidget* parent = nullptr);

    QTreeWidget* GetLista() const;
    // Shows these rows in place of the ones it had, with the same titles and headings (the term's
    // titles as the main window's store gives them now).
    void SetLinhas(const std::vector<BugData>& linhas);
    // Wide enough for both columns' contents, within a third and two thirds of the screen.
    QSize sizeHint() const override;

private:
    QStringList m_Textos;
};
