#pragma once

#include <algorithm>
#include <vector>

// The entry of a gate's list (EscritoresExportacao, ComandosOptimizacao) whose field holds the
// value; the list's first when none does (every value of the gate's enumeration has its entry).
template <class Entrada, class Valor>
const Entrada& EntradaDaLista(const std::vector<Entrada>& lista, Valor Entrada::*campo, Valor valor) {
    const auto entrada =
        std::find_if(lista.begin(), lista.end(), [&](const Entrada& e) { return e.*campo == valor; });
    return entrada != lista.end() ? *entrada : lista.front();
}
