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
