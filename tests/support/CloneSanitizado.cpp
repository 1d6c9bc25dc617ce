// Linked into the test programs of a ThreadSanitizer build only.
//
// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): until it runs the new program,
// the child lives in the parent's memory. The sanitizer's clone wrapper resets its own records in
// the child as it does after a fork, and in shared memory that reset lands on the parent's records:
// the locks and wakes of the test program's later threads go unseen, and the sanitizer reports
// races where a lock orders everything (a worker started after a `sha256sum` run). Here the child
// gets a copy of the memory instead, as after fork; CLONE_VFORK still holds the parent until the
// child has started its program, so QProcess sees no difference.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void*), void* pilha, int opcoes, void* arg, ...) noexcept {
    va_list resto;
    va_start(resto, arg);
    pid_t* tidPai = va_arg(resto, pid_t*);
    void* tls = va_arg(resto, void*);
    pid_t* tidFilho = va_arg(resto, pid_t*);
    va_end(resto);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto seguinte = reinterpret_cast<Clone>(::dlsym(RTLD_NEXT, "clone"));
    if ((opcoes & CLONE_VM) && (opcoes & CLONE_VFORK))
        opcoes &= ~CLONE_VM;
    return seguinte(fn, pilha, opcoes, arg, tidPai, tls, tidFilho);
}
