#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class COrvoDoc;

// The base of every view that a child window shows: a table form, a report list, a timetable,
// an overview grid, a run log. The commands of the child window's menu, toolbar and keys reach
// the active view first; the frame asks it before closing and tells it when it closes.
class COrvoView : public QWidget {
    Q_OBJECT
public:
    explicit COrvoView(QWidget* parent = nullptr);
    ~COrvoView() override;

    // The view's document; null for the forms and lists, which have none.
    COrvoDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(COrvoDoc* doc);

    // Runs a command the view handles; false leaves it to the main frame.
    virtual bool OnCommand(int id);
    // Whether the view handles the command (and whether it is enabled); nothing leaves it to the
    // main frame's rule.
    virtual std::optional<bool> IsCommandEnabled(int id) const;
    // Asked before the window closes ("Fecha tudo" too); a timetable asks whether to save. False
    // keeps the window open.
    virtual bool CanClose();
    // Asked when the program is about to end, before the changed documents are offered for
    // saving: a form writes the record being edited. False (the save was refused) keeps the
    // program running, as a changed document's Cancel does.
    virtual bool CanExit();
    // The window is closing: a form saves the record being edited, a report list clears its
    // open flag.
    virtual void OnCloseView();
    // The text of a status-bar indicator (109 the record counter, 110 the mode) while the view
    // is active; a null text leaves the indicator to the main frame.
    virtual QString GetIndicator(int id) const;
    // A run window: "Fecha tudo" closes only its document and ends.
    virtual bool IsRunView() const { return false; }

private:
    COrvoDoc* m_pDocument = nullptr;
};
