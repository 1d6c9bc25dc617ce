// What the benchmark programs share: a count of heap allocations, the demo school made in a
// temporary folder, and the check that every placed module may stand where it is. Each benchmark
// is one source file, which includes this header once: the replaced operator new and delete
// below are defined here for that program.
#pragma once

#include "DemoSchool.h"
#include "optim/candidato/HorarioModulos.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_Alocacoes{0};

// The demo school of the given size written into 'dir'; its path, or empty after printing why not.
inline QString CriaEscolaDemo(CDemoSchool::ESize tamanho, const QTemporaryDir& dir, const char* nome) {
    const QString caminho = dir.filePath(QStringLiteral("Orvo.mdb"));
    QString erro;
    if (!CDemoSchool(tamanho).CreateDatabase(caminho, true, &erro)) {
        std::printf("%s: %s\n", nome, qPrintable(erro));
        return QString();
    }
    return caminho;
}

// The placed modules of 'c' that could not be placed where they stand (each taken out and tested
// again, then put back).
inline int ContaModulosInviaveis(CHorarioModulos& c) {
    int inviaveis = 0;
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        const int d = c.GetDia(m), h = c.GetPrimeiraHora(m);
        c.PushUndo(m);
        c.DesColoca(m);
        if (!c.IsColocavel(d, h, m))
            ++inviaveis;
        c.UndoMoves(1);
    }
    return inviaveis;
}

void* operator new(std::size_t n) {
    ++g_Alocacoes;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
