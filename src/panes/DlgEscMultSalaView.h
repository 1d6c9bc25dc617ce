#pragma once

#include "panes/DlgMultiTreeView.h"

// The selection pane of the room timetables that hold lessons, in a sorted list.
class CDlgEscMultSalaView : public CDlgMultiTreeView {
    Q_OBJECT
public:
    explicit CDlgEscMultSalaView(CListaFrame* frame);

    void OnInitialUpdate() override;
    void CollectSelection() override;
    int GetKind() const override { return 3; }
    QString GetKindName() const override { return QStringLiteral("Salas"); }
};
