// Running a test as an ordinary user while the suite runs as root.
#pragma once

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
