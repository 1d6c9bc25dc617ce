// Another program on a database file, as the tests of whole databases need it: a child process
// with a connection of its own that runs the test's statements, then holds the file open until
// the test lets it close the file, or dies without closing it, as a program that is killed. What
// a killed program leaves behind is the state the tests read and replace (a read left open by
// Executa keeps a writer from folding its log into the file meanwhile):
// - in WAL mode with wal_autocheckpoint=0, its commits stay in the "-wal" (and its "-shm" stays);
// - with the rollback journal, killed in the middle of a transaction that wrote more than its
//   cache holds, the file is half written and its "-journal" is hot.
// The child is this test program forked: no clock, it answers through a pipe.
#pragma once

#include "support/ProcessoFilho.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class COutroPrograma {
public:
    // Starts the program, which opens the file for writing, runs the statements and says whether
    // they ran; it then waits for the test.
    COutroPrograma(const QString& ficheiro, const char* sql) {
        int pedidos[2];
        int respostas[2];
        if (::pipe(pedidos) != 0 || ::pipe(respostas) != 0)
            return;
        const QByteArray nome = QFile::encodeName(ficheiro);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pedidos[1]);
            ::close(respostas[0]);
            Corre(nome.constData(), sql, pedidos[0], respostas[1]);
        }
        ::close(pedidos[0]);
        ::close(respostas[1]);
        m_fdPedido = pedidos[1];
        m_fdResposta = respostas[0];
        char resposta = 0;
        m_bPronto = m_pid > 0 && LeByteDoFilho(m_fdResposta, &resposta) && resposta == 'p';
    }
    ~COutroPrograma() { Fecha(); }
    COutroPrograma(const COutroPrograma&) = delete;
    COutroPrograma& operator=(const COutroPrograma&) = delete;

    // Whether the statements ran.
    bool Pronto() const { return m_bPronto; }
    // The program runs more statements on its connection (a read begun and left open, its end);
    // whether they ran.
    bool Executa(const QByteArray& sql) {
        const QByteArray pedido = 'x' + sql + '\0';
        char resposta = 0;
        return m_pid > 0 &&
               ::write(m_fdPedido, pedido.constData(), static_cast<size_t>(pedido.size())) == pedido.size() &&
               LeByteDoFilho(m_fdResposta, &resposta) && resposta == 'p';
    }
    // The program closes the file and ends: its close, the last connection's, moves the log into
    // the file. Whether it ended so (not killed by a signal on the way, as a program whose mapped
    // "-shm" was cut short is).
    bool Fecha() { return Termina('f'); }
    // The program dies with the file open: nothing is closed, committed or rolled back.
    void Morre() { Termina('m'); }

private:
    [[noreturn]] static void Corre(const char* ficheiro, const char* sql, int pedido, int resposta) {
        // The test's other descriptors stay the test's.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != pedido && fd != resposta)
                ::close(fd);
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(ficheiro, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        const char dito = ok ? 'p' : 'e';
        ok = ::write(resposta, &dito, 1) == 1;
        char ordem = 'm';
        while (LeByteDoFilho(pedido, &ordem) && ordem == 'x') {
            QByteArray mais;
            char c = 0;
            while (LeByteDoFilho(pedido, &c) && c != '\0')
                mais.append(c);
            const char feito =
                sqlite3_exec(db, mais.constData(), nullptr, nullptr, nullptr) == SQLITE_OK ? 'p' : 'e';
            if (::write(resposta, &feito, 1) != 1)
                break;
        }
        if (ordem != 'f')
            ordem = 'm';
        if (ordem == 'f')
            sqlite3_close(db);
        ::_exit(ok ? 0 : 1);
    }

    bool Termina(char ordem) {
        if (m_pid <= 0)
            return false;
        if (::write(m_fdPedido, &ordem, 1) != 1)
            ::kill(m_pid, SIGKILL);
        ::close(m_fdPedido);
        ::close(m_fdResposta);
        const int estado = EsperaFimDoFilho(m_pid);
        m_pid = -1;
        return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    }

    pid_t m_pid = -1;
    int m_fdPedido = -1;
    int m_fdResposta = -1;
    bool m_bPronto = false;
};
