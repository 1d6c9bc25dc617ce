#pragma once

#include <QString>

// One row of an error list: what the problem is about, what went wrong (or the record's previous
// content) and a mark (0 plain, 1 highlighted). The operations that collect them append to an
// array their caller owns and shows.
struct BugData {
    QString registo;
    QString erro;
    int marca = 0;

    bool operator==(const BugData& o) const {
        return registo == o.registo && erro == o.erro && marca == o.marca;
    }
};
