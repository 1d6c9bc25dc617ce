#pragma once

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QTreeView>

#include <vector>

class QRubberBand;
class QStandardItem;
class QStandardItemModel;

// A tree in which the user selects several items: Ctrl-click toggles one, Shift-click selects the
// visible range from the anchor, Up and Down with Shift extend it, and a rubber band dragged from
// empty space selects every label it meets (Ctrl toggles, Shift adds; Esc during the band clears
// everything). A plain click on empty space clears the selection; collapsing an item deselects
// its whole branch. With multiple selection off it is a plain single-selection tree.
//
// Items carry an image (an index into the tree's image list) and a number (their data). A group
// item's image swaps between 0 (closed) and 1 (open) as it expands, when the owner asks for it.
class CMultiTree : public QTreeView {
    Q_OBJECT
public:
    enum { DadosRole = Qt::UserRole + 1, ImagemRole };

    explicit CMultiTree(QWidget* parent = nullptr);

    QStandardItemModel* GetModelo() const { return m_pModelo; }
    // Removes every item.
    void Limpa();
    // Appends an item under the parent (null: at the root); its image is an index into the
    // image list, -1 none.
    QStandardItem* InsereItem(QStandardItem* pai, const QString& texto, int imagem, qlonglong dados = 0);
    // The root item whose text is exactly the text; null when none.
    QStandardItem* ProcuraRaiz(const QString& texto) const;
    // Sorts the children of the item (null: the root items) by their text.
    void OrdenaFilhos(QStandardItem* pai);
    void SetImagens(const std::vector<QPixmap>& imagens);
    void SetImagem(QStandardItem* item, int imagem);
    int GetImagem(const QStandardItem* item) const;
    // Group items show image 1 while open and 0 while closed.
    void SetTrocaImagens(bool troca) { m_bTrocaImagens = troca; }

    // Returns the previous setting. Switching it off keeps at most the caret item selected.
    bool SetMultipleSelection(bool multipla);
    bool IsMultipleSelection() const { return m_bMultipla; }

    // Every selected visible item, in display order.
    QList<QModelIndex> CollectSelected() const;
    int CountSelected() const { return static_cast<int>(CollectSelected().size()); }
    // What the selection stands for: each selected visible leaf; a selected group that is
    // collapsed stands for all its children, one that is expanded for nothing by itself.
    QList<QStandardItem*> ItensEscolhidos() const;
    // Every visible item in display order.
    QList<QModelIndex> Visiveis() const;
    // Selects the visible items from first to last in display order; with 'limpa' the others
    // are deselected.
    void SelectRange(const QModelIndex& primeiro, const QModelIndex& ultimo, bool limpa);
    // The item's label (picture and text) in viewport coordinates.
    QRect RectEtiqueta(const QModelIndex& index) const;
    QStandardItem* Item(const QModelIndex& index) const;
    bool IsBandaActiva() const { return m_pBanda != nullptr && m_bBandaVisivel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCollapsed(const QModelIndex& index);
    void OnExpanded(const QModelIndex& index);
    void DeselectBranch(const QModelIndex& index, bool* caret);
    void AplicaBanda(const QRect& banda);
    void TerminaBanda();
    bool NaEtiqueta(const QModelIndex& index, const QPoint& pos) const;

    QStandardItemModel* m_pModelo;
    std::vector<QPixmap> m_Imagens;
    bool m_bMultipla = true;
    bool m_bTrocaImagens = false;

    // The rubber band: its fixed corner (in content coordinates), the modifiers of its press and
    // the items selected before it.
    QRubberBand* m_pBanda = nullptr;
    bool m_bEmBanda = false;
    bool m_bBandaVisivel = false;
    QPoint m_Origem;
    Qt::KeyboardModifiers m_Modificadores;
    QList<QPersistentModelIndex> m_Antes;
};
