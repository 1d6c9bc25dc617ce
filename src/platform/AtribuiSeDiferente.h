#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

// A field takes a new value only when it differs from the value it holds. A text or a list that
// equals the new value keeps its own buffer: a reader on another thread (an export of timetables
// reads the records and the terms while the user goes on working) is never left holding a buffer
// that a write changing nothing has released. True when the field was assigned.
template <class T, class U> bool AtribuiSeDiferente(T& campo, U&& valor) {
    if (campo == valor)
        return false;
    campo = std::forward<U>(valor);
    return true;
}

namespace atribui_detalhe {

template <class C, class V, std::size_t... I>
bool Cada(const C& campos, const V& valores, std::index_sequence<I...>) {
    bool algum = false;
    ((algum = AtribuiSeDiferente(std::get<I>(campos), std::get<I>(valores)) || algum), ...);
    return algum;
}

} // namespace atribui_detalhe

// The same over several fields at once, given as two tuples of references (std::tie): each field
// that differs is assigned, the others are left alone. True when any was assigned.
template <class... T, class... U>
bool AtribuiCamposSeDiferentes(const std::tuple<T&...>& campos, const std::tuple<U&...>& valores) {
    static_assert(sizeof...(T) == sizeof...(U));
    return atribui_detalhe::Cada(campos, valores, std::index_sequence_for<T...>{});
}
