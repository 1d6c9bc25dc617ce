// A named pipe under a name, watched while the test works with it. Nobody reads it, so a program
// that opens it for writing waits there for good; should that last past the tests' bound
// (Espera.h), the watch opens it for reading and reads what comes, so that the test goes on and
// fails instead of hanging. Fim says whether it had to.
#pragma once

#include "support/Espera.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoVigiado {
public:
    explicit FifoVigiado(const QString& caminho) : m_Nome(QFile::encodeName(caminho)) {
        m_bCriado = ::mkfifo(m_Nome.constData(), 0666) == 0;
        if (m_bCriado)
            m_Vigia = std::thread([this] { Vigia(); });
    }
    ~FifoVigiado() { Fim(); }
    FifoVigiado(const FifoVigiado&) = delete;
    FifoVigiado& operator=(const FifoVigiado&) = delete;

    bool Criado() const { return m_bCriado; }
    // The work is over: whether the watch had to read the pipe for it to end.
    bool Fim() {
        m_bFim = true;
        if (m_Vigia.joinable())
            m_Vigia.join();
        return m_bDesbloqueou;
    }

private:
    void Vigia() {
        if (EsperaSemEventos([this] { return m_bFim.load(); }))
            return;
        m_bDesbloqueou = true;
        const int fd = ::open(m_Nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        char resto[4096];
        while (!m_bFim) {
            if (fd < 0 || ::read(fd, resto, sizeof resto) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd >= 0)
            ::close(fd);
    }

    QByteArray m_Nome;
    bool m_bCriado = false;
    std::atomic<bool> m_bFim = false;
    std::atomic<bool> m_bDesbloqueou = false;
    std::thread m_Vigia;
};
