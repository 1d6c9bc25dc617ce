#pragma once

#include "panes/DlgMultiTreeView.h"

// The selection pane of the class timetables with assignments, grouped by course (those without a course
// after the courses).
class CDlgEscMultTurmaView : public CDlgMultiTreeView {
    Q_OBJECT
public:
    explicit CDlgEscMultTurmaView(CListaFrame* frame);

    void OnInitialUpdate() override;
    void CollectSelection() override;
    int GetKind() const override { return 0; }
    QString GetKindName() const override { return QStringLiteral("Turmas"); }
};
