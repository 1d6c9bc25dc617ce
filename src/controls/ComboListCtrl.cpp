/*
 * A table whose cells are edited in place, by a drop-down in the combo columns and an edit box in
 * the others. A plain left click reaches EditCell, which checks that the cell may be edited and
 * opens the editor that Delegado creates. However the edit ends through the delegate's own
 * handlers, the value passes through setModelData, which writes the cell and then emits
 * CelulaEditada. The text the cell had at the start travels on the editor as a property, and is
 * what an abandoned edit writes back.
 */
#include "controls/ComboListCtrl.h"

#include "controls/ColadorPt.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The in-place drop-down: it tells when its list closes.
class ComboNaCelula : public QComboBox {
public:
    using QComboBox::QComboBox;
    void hidePopup() override {
        // The list is closed first, since the callback ends the edit and has the view put this
        // editor away.
        QComboBox::hidePopup();
        // Only while it is the cell's editor: hidden by the view's closing of it, its edit has
        // ended already.
        if (m_Fechado && isVisible())
            m_Fechado();
    }
    std::function<void()> m_Fechado;
};

// The text the cell had when its editor opened, kept on the editor.
constexpr const char* kTextoInicial = "orvoTextoInicial";
} // namespace

// The in-place editors: a drop-down for the combo columns, an edit box for the others.
class CComboListCtrl::Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(CComboListCtrl* lista) : QStyledItemDelegate(lista), m_pLista(lista) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int coluna = index.column();
        // No editor means no edit, whichever way the view was asked for one.
        if (m_pLista->IsReadOnlyColumn(coluna))
            return nullptr;
        const QString texto = index.data().toString();
        QWidget* editor = nullptr;
        if (m_pLista->IsComboColumn(coluna)) {
            auto* combo = new ComboNaCelula(parent);
            combo->addItems(m_pLista->ComboItems(coluna));
            // A cell text that is not among the items gives index -1: the box opens blank, and
            // closing it without a choice keeps the old text.
            combo->setCurrentIndex(combo->findText(texto, Qt::MatchExactly));
            // Closing the drop-down's list ends the edit.
            combo->m_Fechado = [this, combo] {
                // Commit comes before close, because the value is read from the editor. The casts
                // are needed as createEditor is const and the signals are not.
                emit const_cast<Delegado*>(this)->commitData(combo);
                emit const_cast<Delegado*>(this)->closeEditor(combo);
            };
            editor = combo;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            editor = edit;
        }
        editor->setProperty(kTextoInicial, texto);
        editor->setFont(m_pLista->font());
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A drop-down is skipped here, as createEditor has already placed it on the cell's text.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(index.data().toString());
            edit->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Starts from the initial text, which stands when a drop-down has nothing selected. The
        // owner is told even if the text is the same, and after the model holds it, so it can read
        // the cell back.
        QString texto = editor->property(kTextoInicial).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            texto = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->currentIndex() >= 0)
            texto = combo->currentText();
        model->setData(index, texto);
        emit m_pLista->CelulaEditada(index.row(), index.column(), texto);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // The edit box sits 1 pixel inside the cell; the drop-down covers it.
        editor->setGeometry(qobject_cast<QLineEdit*>(editor) ? option.rect.adjusted(1, 1, -1, -1)
                                                             : option.rect);
    }

protected:
    bool eventFilter(QObject* objecto, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(objecto);
        const int tecla =
            editor && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        // Return ends the edit here just for the edit box; in a drop-down it goes on to the base
        // class.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && qobject_cast<QLineEdit*>(editor)) {
            // The edit box's value is given at once: a commit queued for later (Qt's own) would
            // find the editor already closed by whatever the key did meanwhile.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            // Escape gives the cell back the text it had; the owner is still told.
            const QString inicial = editor->property(kTextoInicial).toString();
            // Index -1 makes setModelData fall back to the initial text, which works even when
            // that text is not one of the items.
            if (auto* edit = qobject_cast<QLineEdit*>(editor))
                edit->setText(inicial);
            else if (auto* combo = qobject_cast<QComboBox*>(editor))
                combo->setCurrentIndex(-1);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(objecto, event);
    }

private:
    CComboListCtrl* m_pLista;
};

CComboListCtrl::CComboListCtrl(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new Delegado(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt starts no edit by itself; EditCell does, after its own checks.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

int CComboListCtrl::AddColumn(const QString& heading, int posicao) {
    const int n = columnCount();
    // A position out of range appends: with 3 columns, both -1 and 5 become 3. The position really
    // used is returned.
    if (posicao < 0 || posicao > n)
        posicao = n;
    insertColumn(posicao);
    setHorizontalHeaderItem(posicao, new QTableWidgetItem(heading));
    setColumnWidth(posicao, fontMetrics().horizontalAdvance(heading) + 15);
    return posicao;
}

// Column 0 inserts a new row each time, it does not overwrite one; the other columns write into a
// row that must exist. A row is therefore filled starting with column 0.
bool CComboListCtrl::SetCellText(int row, int subItem, const QString& texto) {
    if (subItem < 0 || subItem >= columnCount())
        return false;
    if (subItem == 0) {
        // Clamped so that it can be inserted: with 4 rows, 9 becomes 4 and -1 becomes 0.
        int pos = std::clamp(row, 0, rowCount());
        if (m_bOrdenada) {
            // A sorted list ignores the row asked for and inserts before the first text that sorts
            // after the new one, so equal texts keep their order of arrival. "Bruno" into
            // "Álvaro", "Zé" passes "Álvaro", stops at "Zé" and goes in at row 1. The return value
            // does not tell that row, so a caller must find it before filling the other columns.
            pos = 0;
            while (pos < rowCount() && !CColadorPt::Antes(texto, GetCellText(pos, 0)))
                ++pos;
        }
        insertRow(pos);
        setItem(pos, 0, new QTableWidgetItem(texto));
        return true;
    }
    if (row < 0 || row >= rowCount())
        return false;
    setItem(row, subItem, new QTableWidgetItem(texto));
    return true;
}

QString CComboListCtrl::GetCellText(int row, int subItem) const {
    // A cell that was never filled has no item and reads as empty.
    const QTableWidgetItem* it = item(row, subItem);
    return it ? it->text() : QString();
}

void CComboListCtrl::SetComboColumn(int coluna, bool on) {
    if (on)
        m_Combo.insert(coluna);
    else
        m_Combo.remove(coluna);
}

void CComboListCtrl::SetReadOnlyColumn(int coluna, bool on) {
    if (on)
        m_SoLeitura.insert(coluna);
    else
        m_SoLeitura.remove(coluna);
}

bool CComboListCtrl::EditCell(int row, int coluna) {
    if (!m_bEditavel || IsReadOnlyColumn(coluna) || row < 0 || row >= rowCount() || coluna < 0 ||
        coluna >= columnCount())
        return false;
    // Gives a cell that was never filled an empty item to edit.
    if (!item(row, coluna))
        setItem(row, coluna, new QTableWidgetItem);
    const QModelIndex index = model()->index(row, coluna);
    scrollTo(index);
    // AllEditTriggers forces the edit past the NoEditTriggers set in the constructor.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    // The delegate may still refuse an editor, so success is judged by whether one is open.
    return indexWidget(index) != nullptr || state() == QAbstractItemView::EditingState;
}

void CComboListCtrl::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press outside the cells stops here, so the selection stays as it was.
    if (!index.isValid()) {
        event->accept();
        return;
    }
    // The base class goes first, so that the pressed row is already current when it is compared
    // below. Other buttons, and clicks with Shift or Ctrl, select without editing.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // If the current row did not follow the press, no editor opens on a row that is not the
    // current one.
    if (currentIndex().row() == index.row())
        EditCell(index.row(), index.column());
}
