#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <string>

// The name of a row of a table of cases (a parameterised test) from the row's own text, `nome`:
// every character that is not a letter or a digit becomes "_".
struct NomeCaso {
    template <class Caso> std::string operator()(const ::testing::TestParamInfo<Caso>& info) const {
        QString nome = QString::fromUtf8(info.param.nome);
        for (QChar& ch : nome)
            if (!ch.isLetterOrNumber())
                ch = QLatin1Char('_');
        return nome.toStdString();
    }
};
