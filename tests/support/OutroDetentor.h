// Another ORVO's hold of a database file for writing (CPosseEscrita), as the tests of two programs
// need it: a child process (this test program forked) that takes the hold, says what it found,
// and keeps it until the test lets it go (Larga: the hold released as the program closes the
// file) or kills it (Morre: SIGKILL, nothing released). No clock: it answers through a pipe.
#pragma once

#include "platform/PosseEscrita.h"
#include "support/ProcessoFilho.h"

#include <QString>

#include <QFile>

#include <csignal>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <unistd.h>

class COutroDetentor {
public:
    explicit COutroDetentor(const QString& ficheiro) {
        int pedidos[2];
        int respostas[2];
        if (::pipe(pedidos) != 0 || ::pipe(respostas) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pedidos[1]);
            ::close(respostas[0]);
            Corre(ficheiro, pedidos[0], respostas[1]);
        }
        ::close(pedidos[0]);
        ::close(respostas[1]);
        m_fdPedido = pedidos[1];
        char resposta = 0;
        if (m_pid > 0 && LeByteDoFilho(respostas[0], &resposta))
            m_Estado = static_cast<CPosseEscrita::EEstado>(resposta - '0');
        ::close(respostas[0]);
    }
    ~COutroDetentor() { Larga(); }
    COutroDetentor(const COutroDetentor&) = delete;
    COutroDetentor& operator=(const COutroDetentor&) = delete;

    // What the other program found when it took the hold; nothing when it never answered.
    std::optional<CPosseEscrita::EEstado> Estado() const { return m_Estado; }
    // The program releases the hold and ends.
    void Larga() {
        if (m_pid <= 0)
            return;
        const char ordem = 'l';
        if (::write(m_fdPedido, &ordem, 1) != 1)
            ::kill(m_pid, SIGKILL);
        Espera();
    }
    // The program is killed holding the file.
    void Morre() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        Espera();
    }

private:
    [[noreturn]] static void Corre(const QString& ficheiro, int pedido, int resposta) {
        {
            const CPosseEscrita posse(ficheiro);
            const char dito = static_cast<char>('0' + static_cast<int>(posse.GetEstado()));
            if (::write(resposta, &dito, 1) == 1) {
                char ordem = 0;
                LeByteDoFilho(pedido, &ordem);
            }
        }
        ::_exit(0);
    }

    void Espera() {
        ::close(m_fdPedido);
        EsperaFimDoFilho(m_pid);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_fdPedido = -1;
    std::optional<CPosseEscrita::EEstado> m_Estado;
};

// The user and the computer of this process, as a hold names them to another program.
inline QString UtilizadorDaPosse() {
    const passwd* registo = ::getpwuid(::geteuid());
    return registo ? QString::fromLocal8Bit(registo->pw_name) : QString();
}
inline QString ComputadorDaPosse() {
    char nome[256] = {};
    ::gethostname(nome, sizeof nome - 1);
    return QString::fromLocal8Bit(nome);
}

// The state by name in a failed expectation.
inline void PrintTo(CPosseEscrita::EEstado estado, std::ostream* os) {
    static const char* const kNomes[] = {"Tomada", "DeOutro", "Incerta"};
    *os << kNomes[static_cast<int>(estado)];
}
