/*
 * Counts the living objects and calls the installed hook when the count leaves zero and when it
 * returns there.
 */
#include "assign/CursorEspera.h"

#include <utility>

namespace {

CCursorEspera::Hook& Instalado() {
    static CCursorEspera::Hook hook;
    return hook;
}

int& Profundidade() {
    static int n = 0;
    return n;
}

} // namespace

CCursorEspera::CCursorEspera() {
    // Two nested objects take the depth 0, 1, 2, 1, 0: the hook runs at the first and last steps.
    if (Profundidade()++ == 0 && Instalado())
        Instalado()(true);
}

CCursorEspera::~CCursorEspera() {
    if (--Profundidade() == 0 && Instalado())
        Instalado()(false);
}

CCursorEspera::Hook CCursorEspera::Install(Hook hook) {
    Hook anterior = std::move(Instalado());
    Instalado() = std::move(hook);
    return anterior;
}
