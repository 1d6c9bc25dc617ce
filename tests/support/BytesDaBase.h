#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A database file and its write-ahead log as they are on disk, to tell that nothing was written.
inline QByteArray BytesDaBase(const QString& caminho) {
    QByteArray bytes;
    for (const QString& nome : {caminho, caminho + QStringLiteral("-wal")}) {
        QFile f(nome);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    return bytes;
}
