// Running a test as an ordinary user while the suite runs as root.
#pragma once

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// Runs as "nobody" while it lives, when the test runs as root (who may write any file): a file
// only root may write is then read only for the program, as for any user but its owner. The
// saved id stays root's, so the test comes back.
class CComoOutroUtilizador {
public:
    CComoOutroUtilizador() {
        if (::geteuid() == 0)
            m_bTrocado = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
    }
    ~CComoOutroUtilizador() {
        if (m_bTrocado) {
            EXPECT_EQ(::setresuid(0, 0, 0), 0);
            EXPECT_EQ(::setresgid(0, 0, 0), 0);
        }
    }
    CComoOutroUtilizador(const CComoOutroUtilizador&) = delete;
    CComoOutroUtilizador& operator=(const CComoOutroUtilizador&) = delete;

private:
    bool m_bTrocado = false;
};

// A database file nobody may write (but root), in folders everybody may: a program run as
// another user (CComoOutroUtilizador) opens the file read only, its settings and outputs still
// written in the folders.
inline void SoLeituraParaOutros(const QString& ficheiro, const QStringList& pastas) {
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto entrada = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto escrita = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    for (const QString& p : pastas)
        QFile::setPermissions(p, leitura | entrada | escrita);
    QFile::setPermissions(ficheiro, leitura);
}

// In a child of the test: becomes the user (when the test runs as root), with his own group and no
// other; false when the system refused.
inline bool PassaAUtilizador(uid_t uid) {
    if (::geteuid() != 0)
        return true;
    const struct passwd* registo = ::getpwuid(uid);
    const gid_t grupo = registo ? registo->pw_gid : uid;
    return ::setgroups(0, nullptr) == 0 && ::setgid(grupo) == 0 && ::setuid(uid) == 0;
}

// Runs `corpo` in a child process as the user `uid` (when the test runs as root; as itself
// otherwise): the test fails unless it returns 0; what went wrong on the standard error output.
template <class F> void ComoUtilizadorNoFilho(uid_t uid, F corpo) {
    EXPECT_EXIT(
        {
            if (!PassaAUtilizador(uid))
                std::_Exit(9);
            int codigo = 0;
            try {
                codigo = corpo();
            } catch (...) {
                codigo = 4;
            }
            std::fflush(stderr);
            std::_Exit(codigo);
        },
        ::testing::ExitedWithCode(0), "");
}
