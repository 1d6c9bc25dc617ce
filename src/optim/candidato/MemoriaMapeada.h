#pragma once

#include <cstddef>

// Memory mapped from the system for one large table, apart from the heap: zero-filled when it
// comes, aligned to and advised for huge pages, and given back whole when released.
class CMemoriaMapeada {
public:
    // At least that many zero bytes; nullptr for 0 bytes. Throws std::bad_alloc when the system
    // has no memory to give.
    static void* Zerada(std::size_t bytes);
    // Gives back what Zerada returned for the same byte count; nullptr is ignored.
    static void Liberta(void* p, std::size_t bytes);
};
