// The programs themselves, as a user runs them on a machine where nothing is set up: the command
// that the missing-database message gives is run as it stands and makes the school.
#include "support/ProgramaSemEcra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef ORVO_PROGRAMA
#error "ORVO_PROGRAMA names the orvo program"
#endif

namespace {

// A home of its own, no settings: the default database is "Orvo.mdb" in its data folder.
class CCasaVazia {
public:
    CCasaVazia() { EXPECT_TRUE(m_Casa.isValid()); }

    // Runs the program with the arguments; its exit code and its standard error output.
    int Corre(const QString& programa, const QStringList& argumentos, QString* erros = nullptr) const {
        const SSaidaPrograma s =
            CorreSemEcra(programa, argumentos,
                         {{QStringLiteral("HOME"), m_Casa.path()},
                          {QStringLiteral("XDG_DATA_HOME"), m_Casa.filePath(QStringLiteral("dados"))},
                          {QStringLiteral("XDG_CONFIG_HOME"), m_Casa.filePath(QStringLiteral("config"))},
                          {QStringLiteral("XDG_CONFIG_DIRS"), m_Casa.filePath(QStringLiteral("sistema"))}},
                         m_Casa.path());
        if (erros)
            *erros = s.erros;
        return s.codigo;
    }
    QString Base() const { return m_Casa.filePath(QStringLiteral("dados/Zelt/ORVO/Orvo.mdb")); }

private:
    QTemporaryDir m_Casa;
};

// The command under the message's line, as the user copies it.
QString ComandoApos(const QString& texto, const QString& linha) {
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    const qsizetype i = linhas.indexOf(linha);
    return i >= 0 && i + 1 < linhas.size() ? linhas[i + 1].trimmed() : QString();
}

TEST(ProcessoDemo, TheMissingDatabaseMessageGivesTheDemoToolBuiltWithTheProgramAndItsCommandRuns) {
    CCasaVazia casa;
    QString erros;
    EXPECT_EQ(casa.Corre(QStringLiteral(ORVO_PROGRAMA), {QStringLiteral("--headless")}, &erros), 1);
    const QString comando = ComandoApos(erros, QStringLiteral("Para começar uma escola sem dados:"));
    // The tool that was built with the program, found from the program's own folder.
    const QString demo =
        QFileInfo(
            QFileInfo(QStringLiteral(ORVO_PROGRAMA)).dir().filePath(QStringLiteral("../tools/orvo-demo")))
            .canonicalFilePath();
    ASSERT_FALSE(demo.isEmpty());
    EXPECT_TRUE(comando.startsWith(demo + QStringLiteral(" --empty "))) << erros.toStdString();
    // Run as it stands, by a shell: the empty school is made where the program looks for it.
    EXPECT_EQ(casa.Corre(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando}, &erros), 0)
        << erros.toStdString();
    EXPECT_TRUE(QFileInfo(casa.Base()).isFile());
    // The program then opens it: a school without a term yet.
    EXPECT_EQ(casa.Corre(QStringLiteral(ORVO_PROGRAMA), {QStringLiteral("--headless")}, &erros), 0)
        << erros.toStdString();
}

} // namespace
