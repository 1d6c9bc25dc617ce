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
#include <functional>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <unistd.h>

class COutroDetentor {
public:
    // `antes` runs in the child before it asks for the hold (another user, another mount of the
    // file); with a `partida` descriptor the child waits until the test closes its other end (two
    // programs started at once), and the state is read when first asked for.
    explicit COutroDetentor(const QString& ficheiro, std::function<void()> antes = {}, int partida = -1) {
        const SCanaisFilho canais = ForkComCanais();
        m_pid = canais.pid;
        if (m_pid == 0) {
            if (antes)
                antes();
            if (partida >= 0) {
                char c = 0;
                LeByteDoFilho(partida, &c);
            }
            Corre(ficheiro, canais.pedido, canais.resposta);
        }
        m_fdPedido = canais.pedido;
        m_fdResposta = canais.resposta;
        if (partida < 0)
            LeResposta();
    }
    ~COutroDetentor() { Larga(); }
    COutroDetentor(const COutroDetentor&) = delete;
    COutroDetentor& operator=(const COutroDetentor&) = delete;

    // What the other program found when it took the hold; nothing when it never answered.
    std::optional<CPosseEscrita::EEstado> Estado() const {
        LeResposta();
        return m_Estado;
    }
    // Who it was told holds the file, and what it would say as it opens it.
    const QString& Utilizador() const {
        LeResposta();
        return m_sUtilizador;
    }
    const QString& Aviso() const {
        LeResposta();
        return m_sAviso;
    }
    // The program releases the hold and ends.
    void Larga() {
        if (m_pid <= 0)
            return;
        LeResposta();
        const char ordem = 'l';
        if (::write(m_fdPedido, &ordem, 1) != 1)
            ::kill(m_pid, SIGKILL);
        Espera();
    }
    // The program is killed holding the file.
    void Morre() {
        if (m_pid <= 0)
            return;
        LeResposta();
        ::kill(m_pid, SIGKILL);
        Espera();
    }

private:
    [[noreturn]] static void Corre(const QString& ficheiro, int pedido, int resposta) {
        {
            const CPosseEscrita posse(ficheiro);
            // The state, then the user and the notice, each line ended by a zero byte.
            const QByteArray dito =
                QByteArray(1, static_cast<char>('0' + static_cast<int>(posse.GetEstado()))) +
                posse.GetUtilizador().toUtf8() + '\0' + posse.Aviso().toUtf8() + '\0';
            if (::write(resposta, dito.constData(), static_cast<size_t>(dito.size())) == dito.size()) {
                char ordem = 0;
                LeByteDoFilho(pedido, &ordem);
            }
        }
        ::_exit(0);
    }

    void LeResposta() const {
        if (m_fdResposta < 0)
            return;
        QByteArray dito;
        char c = 0;
        while (dito.count('\0') < 2 && LeByteDoFilho(m_fdResposta, &c))
            dito.append(c);
        if (!dito.isEmpty())
            m_Estado = static_cast<CPosseEscrita::EEstado>(dito.at(0) - '0');
        const QList<QByteArray> partes = dito.mid(1).split('\0');
        m_sUtilizador = QString::fromUtf8(partes.value(0));
        m_sAviso = QString::fromUtf8(partes.value(1));
        ::close(m_fdResposta);
        m_fdResposta = -1;
    }

    void Espera() {
        ::close(m_fdPedido);
        EsperaFimDoFilho(m_pid);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_fdPedido = -1;
    // The answer, read once.
    mutable int m_fdResposta = -1;
    mutable std::optional<CPosseEscrita::EEstado> m_Estado;
    mutable QString m_sUtilizador;
    mutable QString m_sAviso;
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
    static const char* const kNomes[] = {"Tomada", "DeOutro", "Incerta", "OutroNome", "SemPosse", "Livre"};
    *os << kNomes[static_cast<int>(estado)];
}
