#pragma once

#include "panes/DlgMultiTreeView.h"

// The selection pane of the teacher timetables grouped by teacher group (those without a group at the root).
class CDlgEscMultDocenteView : public CDlgMultiTreeView {
    Q_OBJECT
public:
    explicit CDlgEscMultDocenteView(CListaFrame* frame);

    void OnInitialUpdate() override;
    void CollectSelection() override;
    int GetKind() const override { return 1; }
    QString GetKindName() const override { return QStringLiteral("Docentes"); }
};
