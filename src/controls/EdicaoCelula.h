#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// The end of an edit in place in a cell of an item view, and its owner's answer to it.
//
// Qt commits a cell's editor while it still uses it (in the editor's own key and focus handling,
// or in the view's closing of it), and commits it once more when a box takes the focus away from
// an editor still open. So the owner's answer to a value it refuses waits until the view has
// closed the editor: a box shown from the commit comes twice, and a rebuild of the rows deletes
// the editor Qt is still in. At the commit only the model changes (the value kept, or the one the
// cell held put back); the box, a new edit and a rebuild of the rows go to DepoisDoEditor.
//
// As a view's item delegate it also tells which cell an edit ended in, and how: the view's
// current item has already moved on after Tab or a click on another item.
class CEdicaoCelula : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the view's item delegate.
    explicit CEdicaoCelula(QAbstractItemView* vista);

    // Runs the answer once the view has finished closing the editor whose value it answers:
    // first the box, then the rest (a new edit, the rows filled again). The box comes also when
    // the view has gone meanwhile (its window closed), so that a refused value is always said;
    // the rest only while the view is there. Until an answer with a box has been given, the
    // view takes no other: the same value committed twice gets one box.
    static void DepoisDoEditor(QAbstractItemView* vista, std::function<void()> caixa,
                               std::function<void()> resto = {});

signals:
    // The edit of the cell ended while the view closed its editor: dado when it gave its value
    // (Enter, Tab, a click elsewhere, the window's close), false when it was cancelled (Esc).
    // The cell holds the value given; the answer may change the model only (see above).
    void EdicaoTerminada(const QModelIndex& index, bool dado);

protected:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    // Tells the end of the editor's edit, once.
    void Termina(QWidget* editor, const QModelIndex& index, bool dado) const;
};
