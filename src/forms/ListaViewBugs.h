#pragma once

#include "framework/OrvoView.h"
#include "model/BugData.h"

#include <QStringList>

#include <vector>

class QTreeWidget;

// The error list: one line per BugData row, in the order given, under two column headings; a row
// marked 1 is drawn in the list's highlight text colour. The rows are copied: the caller's array
// may go.
class CListaViewBugs : public COrvoView {
public:
    CListaViewBugs(const std::vector<BugData>& linhas, const QStringList& colunas, QWidget* parent = nullptr);

    QTreeWidget* GetLista() const { return m_pLista; }
    // Wide enough for both columns' contents, within a third and two thirds of the screen.
    QSize sizeHint() const override;

private:
    QTreeWidget* m_pLista;
};
