// Another program holding the database's write lock, as sqlite3 does after "BEGIN IMMEDIATE;",
// met by the program's connection at once.
#pragma once

#include "db/ADODatabase.h"
#include "support/BaseOcupada.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// Holds the lock until Solta or its end. The program's connection meets it at once, without its
// wait for the lock to end (busy time-out), which it gets back with Solta: the tests wait on no
// clock.
class BaseTrancada {
public:
    BaseTrancada(const QString& ficheiro, CADODatabase* programa)
        : m_Ligacao(programa->GetConnection()), m_nEspera(m_Ligacao->esperaMs), m_Outra(ficheiro) {
        m_Ligacao->esperaMs = 0;
        EXPECT_TRUE(m_Outra.Ocupada());
    }
    ~BaseTrancada() { Solta(); }
    BaseTrancada(const BaseTrancada&) = delete;
    BaseTrancada& operator=(const BaseTrancada&) = delete;

    void Solta() {
        m_Outra.Liberta();
        m_Ligacao->esperaMs = m_nEspera;
    }

private:
    std::shared_ptr<CADODatabase::Connection> m_Ligacao;
    int m_nEspera = 0;
    BaseOcupada m_Outra;
};
