#include "optim/candidato/MemoriaMapeada.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t PaginaGrande = std::size_t{2} << 20;

std::size_t Arredonda(std::size_t bytes) {
    return (bytes + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
}

} // namespace

void* CMemoriaMapeada::Zerada(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    const std::size_t tamanho = Arredonda(bytes);
    // A huge page is used only for a range aligned to its size: one page more is mapped, and what
    // lies before the aligned start and after its end is given back at once.
    const std::size_t mapeado = tamanho + PaginaGrande;
    void* p = mmap(nullptr, mapeado, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t inicio = (base + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
    if (inicio > base)
        munmap(p, inicio - base);
    if (const std::size_t depois = base + mapeado - (inicio + tamanho); depois > 0)
        munmap(reinterpret_cast<void*>(inicio + tamanho), depois);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the table works the same on small ones.
    madvise(reinterpret_cast<void*>(inicio), tamanho, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(inicio);
}

void CMemoriaMapeada::Liberta(void* p, std::size_t bytes) {
    if (p && bytes > 0)
        munmap(p, Arredonda(bytes));
}
