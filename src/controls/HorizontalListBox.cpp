/*
 * Keeps the pixel width of each string in a sorted vector beside the list, so that the widest is
 * its last element and no other string need be measured again. Strings must be added and removed
 * through AddString, DeleteString and ResetContent, or the vector and the list drift apart.
 */
#include "controls/HorizontalListBox.h"

#include <QScrollBar>

#include <algorithm>

CHorizontalListBox::CHorizontalListBox(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ActualizaExtensao();
}

int CHorizontalListBox::Largura(const QString& texto) const {
    return fontMetrics().horizontalAdvance(texto);
}

int CHorizontalListBox::AddString(const QString& texto) {
    const int largura = Largura(texto);
    m_Larguras.insert(std::upper_bound(m_Larguras.begin(), m_Larguras.end(), largura), largura);
    ActualizaExtensao();
    addItem(texto);
    return count() - 1;
}

int CHorizontalListBox::DeleteString(int index) {
    if (index < 0 || index >= count())
        return -1;
    // Strings of equal width are interchangeable here, so erasing the first match is enough.
    const auto it = std::find(m_Larguras.begin(), m_Larguras.end(), Largura(item(index)->text()));
    if (it != m_Larguras.end())
        m_Larguras.erase(it);
    ActualizaExtensao();
    // takeItem gives up ownership of the item, so it must be deleted here.
    delete takeItem(index);
    return count();
}

void CHorizontalListBox::ResetContent() {
    m_Larguras.clear();
    ActualizaExtensao();
    clear();
}

void CHorizontalListBox::ActualizaExtensao() {
    m_nExtensao = (m_Larguras.empty() ? 0 : m_Larguras.back()) + Largura(QStringLiteral("X"));
    // Once everything fits, the list goes back to its left edge.
    if (viewport()->width() >= m_nExtensao)
        horizontalScrollBar()->setValue(0);
}
