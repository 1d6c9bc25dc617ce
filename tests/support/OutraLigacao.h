#pragma once

#include <sqlite3.h>

#include <cstdio>

// Another program's connection to a database, run by a test as a process of its own: it opens
// the file for writing, without waiting for anybody's lock, runs the statements, prints the first
// column of each row (or "erro <code>" for a statement that fails), each line after `prefixo`,
// and closes the file. Its close is the last connection's when it finds no other connection's
// lock: it then moves the write-ahead log into the database and removes it.
inline int LigacaoDeOutroPrograma(const char* ficheiro, const char* sql, const char* prefixo = "") {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(ficheiro, &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, sql,
            [](void* inicio, int n, char** valores, char**) {
                std::printf("%s%s\n", static_cast<const char*>(inicio),
                            n > 0 && valores[0] ? valores[0] : "");
                return 0;
            },
            const_cast<char*>(prefixo), nullptr);
    if (rc != SQLITE_OK)
        std::printf("%serro %d\n", prefixo, rc);
    std::fflush(stdout);
    sqlite3_close(db);
    return 0;
}
