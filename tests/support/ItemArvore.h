#pragma once

#include "controls/TriStateTreeCtrl.h"

#include <QStringList>

// The item of the tree that a path of texts leads to from the top ({"7A", "MAT (T)"}); null when a
// step is missing.
inline QTreeWidgetItem* ItemArvore(CTriStateTreeCtrl* tree, const QStringList& caminho) {
    QTreeWidgetItem* it = nullptr;
    for (const QString& t : caminho) {
        it = tree->FindItemByText(it, t);
        if (!it)
            return nullptr;
    }
    return it;
}
