#pragma once

#include <QString>

#include <sqlite3.h>

// Another program holding a database's write lock (BEGIN IMMEDIATE) from its construction until
// Liberta or its end; Ocupada says whether it got the lock.
class BaseOcupada {
public:
    explicit BaseOcupada(const QString& caminho) {
        if (sqlite3_open_v2(caminho.toUtf8().constData(), &m_Db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            m_bOcupada = sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~BaseOcupada() {
        Liberta();
        sqlite3_close(m_Db);
    }
    BaseOcupada(const BaseOcupada&) = delete;
    BaseOcupada& operator=(const BaseOcupada&) = delete;

    bool Ocupada() const { return m_bOcupada; }
    void Liberta() {
        if (m_bOcupada)
            sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_bOcupada = false;
    }

private:
    sqlite3* m_Db = nullptr;
    bool m_bOcupada = false;
};
