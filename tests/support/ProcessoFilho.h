// The two ends of the pipes that the tests' child processes (this test program forked) answer
// through, and the wait for their end: no clock, each read and the wait end with the child.
#pragma once

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

// One byte from the pipe; false once the other end is closed.
inline bool LeByteDoFilho(int fd, char* c) {
    ssize_t n;
    do
        n = ::read(fd, c, 1);
    while (n < 0 && errno == EINTR);
    return n == 1;
}

// Waits for the child's end; its status.
inline int EsperaFimDoFilho(pid_t pid) {
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    return estado;
}

// A child of this test program that the test talks to through two pipes. In the child (pid 0),
// `pedido` is what the test writes and `resposta` what the child answers on; in the test, the
// other ends. -1 when no child could be made.
struct SCanaisFilho {
    pid_t pid = -1;
    int pedido = -1;
    int resposta = -1;
};
inline SCanaisFilho ForkComCanais() {
    SCanaisFilho canais;
    int pedidos[2];
    int respostas[2];
    if (::pipe(pedidos) != 0)
        return canais;
    if (::pipe(respostas) != 0) {
        ::close(pedidos[0]);
        ::close(pedidos[1]);
        return canais;
    }
    canais.pid = ::fork();
    const bool filho = canais.pid == 0;
    ::close(filho ? pedidos[1] : pedidos[0]);
    ::close(filho ? respostas[0] : respostas[1]);
    canais.pedido = filho ? pedidos[0] : pedidos[1];
    canais.resposta = filho ? respostas[1] : respostas[0];
    return canais;
}
