#pragma once

#include "model/BugData.h"
#include "reports/ReportTable.h"

#include <QStringList>

#include <vector>

class TabHora;

// The data-problem list of an import, export, merge or read: one line per row, the record and
// the problem, in record order (rows of one record in the order collected), a highlighted row in
// RGB(128, 37, 0). `textos`: the long title (window and page), the short title (file name) and the
// two headings; missing ones keep "Registos alterados", "", "Registo" and "Descrição do erro".
class BugDataLista {
public:
    static ReportTable Constroi(TabHora* tab, const std::vector<BugData>& linhas,
                                const QStringList& textos = {});
    static const QColor& CorRealce();
};
