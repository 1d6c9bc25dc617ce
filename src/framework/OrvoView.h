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
    // Whether a command that toggles something of the view (a box shown, a mark set) is on now;
    // nothing for the commands that toggle nothing of it.
    virtual std::optional<bool> IsCommandChecked(int id) const;
    // The window's own question, asked by its frame before it goes, whatever the way out (its
    // close, "Fecha tudo", closing the program, a command that closes every window): a timetable
    // asks whether to save, a form writes the record being edited. False keeps the window open.
    virtual bool CanClose();
    // Whether what the window changed is the term's solution in memory (a timetable's edits),
    // which "Gravar como..." writes into the new term with the rest.
    virtual bool AlteracoesNaSolucao() const { return false; }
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
