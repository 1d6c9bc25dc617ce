#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Compares what a test wrote with its golden file in `pastaGolden`. When they differ the test
// fails and the written bytes are kept in the current folder (the build folder of the tests) as
// "escrito_<name>", for review and, once checked, as the new golden file.
inline void ComparaGolden(const QByteArray& escrito, const QString& pastaGolden, const QString& nome) {
    QFile golden(QDir(pastaGolden).filePath(nome));
    const QByteArray esperado =
        golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray("<em falta>");
    if (escrito == esperado)
        return;
    QFile copia(QDir::current().filePath(QStringLiteral("escrito_") + nome));
    if (copia.open(QIODevice::WriteOnly))
        copia.write(escrito);
    ADD_FAILURE() << nome.toStdString() << " differs from its golden file; written to "
                  << copia.fileName().toStdString();
}
