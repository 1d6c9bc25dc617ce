#pragma once

#include <QListWidgetItem>
#include <QModelIndex>
#include <QObject>
#include <QTreeWidgetItem>

#include <type_traits>
#include <utility>

// A list's click, double click or activation hands over the item or index under the pointer, and
// there is none beside the last column of a row, below the last row, or once the list was emptied:
// the item is null, the index invalid. LigaItem connects such a signal to an action that runs for
// a real item only, so that a click on no row chooses nothing. The action takes the item (or the
// index), or nothing at all.
namespace LigaItemDetalhe {
inline bool Existe(const QTreeWidgetItem* item) {
    return item != nullptr;
}
inline bool Existe(const QListWidgetItem* item) {
    return item != nullptr;
}
inline bool Existe(const QModelIndex& index) {
    return index.isValid();
}
} // namespace LigaItemDetalhe

template <class Lista, class Emissor, class Item, class... Resto, class Accao>
QMetaObject::Connection LigaItem(Lista* lista, void (Emissor::*sinal)(Item, Resto...), QObject* dono,
                                 Accao accao) {
    return QObject::connect(lista, sinal, dono, [accao = std::move(accao)](Item item) {
        if (!LigaItemDetalhe::Existe(item))
            return;
        if constexpr (std::is_invocable_v<const Accao&, Item>)
            accao(item);
        else
            accao();
    });
}
