#pragma once

#include "db/DbUtil.h"

#include <QString>

// The first record of a list (of owning or plain pointers) other than 'excepto' whose key, as
// chaveDe gives it, is the text as the tables compare their keys (MesmaChave: letter case aside);
// null when there is none.
template <class Lista, class F>
auto ProcuraChave(const Lista& lista, F&& chaveDe, const QString& chave, const void* excepto = nullptr)
    -> decltype(&*lista.front()) {
    for (const auto& r : lista) {
        if (r && &*r != excepto && MesmaChave(chaveDe(*r), chave))
            return &*r;
    }
    return nullptr;
}
