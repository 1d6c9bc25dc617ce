// Another program holding the database's write lock, as sqlite3 does after "BEGIN IMMEDIATE;".
#pragma once

#include "db/ADODatabase.h"

#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// Holds the lock on a connection of its own until Solta or its end. The program's connection
// meets it at once, without its wait for the lock to end (busy time-out), which it gets back
// with Solta: the tests wait on no clock.
class BaseTrancada {
public:
    BaseTrancada(const QString& ficheiro, CADODatabase* programa) : m_Ligacao(programa->GetConnection()) {
        m_nEspera = m_Ligacao->esperaMs;
        m_Ligacao->esperaMs = 0;
        EXPECT_EQ(sqlite3_open(ficheiro.toUtf8().constData(), &m_pOutra), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_pOutra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~BaseTrancada() { Solta(); }
    BaseTrancada(const BaseTrancada&) = delete;
    BaseTrancada& operator=(const BaseTrancada&) = delete;

    void Solta() {
        if (!m_pOutra)
            return;
        sqlite3_exec(m_pOutra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_pOutra);
        m_pOutra = nullptr;
        m_Ligacao->esperaMs = m_nEspera;
    }

private:
    std::shared_ptr<CADODatabase::Connection> m_Ligacao;
    int m_nEspera = 0;
    sqlite3* m_pOutra = nullptr;
};
