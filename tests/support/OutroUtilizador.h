// Running a test as an ordinary user while the suite runs as root.
#pragma once

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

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
