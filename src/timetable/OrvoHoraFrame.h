#pragma once

#include "framework/OrvoChildFrame.h"

class CListDockPane;
class COvWndHor;
class QMainWindow;

// The child window of the class and teacher timetables: the week grid in the middle and, docked
// at the right, the list pane the user picks what to insert from (the class's subjects still to
// place, or the term's extra hours; the teacher's pane starts hidden).
class COrvoHoraFrame : public COrvoChildFrame {
    Q_OBJECT
public:
    COrvoHoraFrame(CFramePrincipal* mainFrame, int menuId, COvWndHor* view, bool turma);
    ~COrvoHoraFrame() override;

    CListDockPane* GetPane() const { return m_pPane; }
    void TogglePane();
    bool IsPaneVisivel() const;
    int GetSelectedIndex() const;
    int GetSelectedData() const;
    QString GetItemText(int indice) const;
    void FocusPane();
    void RefreshPane();

    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    std::optional<bool> IsCommandChecked(int id) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMainWindow* m_pInterior;
    CListDockPane* m_pPane = nullptr;
};
