#pragma once

#include "panes/ListDockPane.h"

class TEpoca;

// The pane beside a teacher timetable: the term's extra (non-lesson) hours, one of which the
// user places as a support lesson.
class CHorasExtraDockPane : public CListDockPane {
    Q_OBJECT
public:
    CHorasExtraDockPane(const QString& titulo, QWidget* dono, TEpoca* epoca);

    void FillList() override { ShowList(); }
    void ShowList();

private:
    TEpoca* m_pEpoca;
};
