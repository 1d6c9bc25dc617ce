// A program of the build run as the user runs it from a terminal with no display (no window can
// open), the environment's variables given set (settings and data folders of the test's own), in
// the folder given: its exit code (-1 when it did not end normally), its output and its errors.
#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct SSaidaPrograma {
    int codigo = -1;
    QString saida;
    QString erros;
};

inline SSaidaPrograma CorreSemEcra(const QString& programa, const QStringList& argumentos,
                                   const QList<QPair<QString, QString>>& variaveis, const QString& pasta) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valor] : variaveis)
        env.insert(nome, valor);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
