/*
 * Tests the message boxes, the settings and the trace log, which all keep state for the whole
 * process. Each test therefore sets up what it needs through static calls or a scoped recorder: a
 * message handler, a settings root in a temporary folder, or a folder and name for the log. What
 * later tests could trip over, such as the handler, HOME or a log folder about to be deleted, is
 * put back or turned away at the end.
 */
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "support/RecordingMessageHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

TEST(MessageHandler, ErrorBoxJoinsThreeTextsWithBlanks) {
    ScopedMessageRecorder rec;
    // The empty middle text keeps its blank, which is why two spaces stand before the last word.
    ShowErrorBox(QStringLiteral("Erro na base de dados."), QString(), QStringLiteral("fim"));
    ShowErrorBox(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // Has to end the test on a wrong count, because the indexing below would run past a shorter
    // list.
    ASSERT_EQ(rec->errors.size(), 2);
    EXPECT_EQ(rec->errors[0], QStringLiteral("Erro na base de dados.  fim"));
    EXPECT_EQ(rec->errors[1], QStringLiteral("a b c"));
}

TEST(MessageHandler, QuestionsAreAnsweredByTheInstalledHandlerFromAnyThread) {
    ScopedMessageRecorder rec;
    rec->answer = IDNO;
    int fromWorker = 0;
    // The handler is installed on the test's thread and used from another, so it must not be kept
    // per thread. The join makes the worker's writes visible to the checks after it.
    std::thread worker([&] { fromWorker = AskQuestion(QStringLiteral("Deseja gravar as alterações ?")); });
    worker.join();
    EXPECT_EQ(fromWorker, IDNO);
    EXPECT_EQ(rec->questions, QStringList{QStringLiteral("Deseja gravar as alterações ?")});
}

TEST(MessageHandler, DefaultHandlerAnswersTheChoiceThatChangesNothing) {
    // Installing null brings in the default answers. The previous handler is kept and installed
    // again at the end, since the handler outlives this test.
    auto previous = CMessageHandler::Install(nullptr);
    // Cancel is the answer where the box offers it; a box with only Yes and No falls back to No.
    EXPECT_EQ(AskQuestion(QStringLiteral("?"), MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AskQuestion(QStringLiteral("?"), MB_YESNO), IDNO);
    CMessageHandler::Install(previous);
}

TEST(OrvoSettings, FoldersComeFromTheSystemScopeWithoutTrailingSeparators) {
    QTemporaryDir dir;
    COrvoSettings::SetConfigRoot(dir.path());
    EXPECT_TRUE(COrvoSettings::DataFolder().endsWith(QStringLiteral("/Zelt/ORVO")));
    // Two slashes and a backslash end this value, and all three have to go.
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), QStringLiteral("/srv/orvo//\\"));
    EXPECT_EQ(COrvoSettings::DataFolder(), QStringLiteral("/srv/orvo"));
    // AppDir is not set yet, so the program folder follows the data folder.
    EXPECT_EQ(COrvoSettings::AppFolder(), QStringLiteral("/srv/orvo"));
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral("/opt/orvo/"));
    EXPECT_EQ(COrvoSettings::AppFolder(), QStringLiteral("/opt/orvo"));
    COrvoSettings::SetUserValue(QStringLiteral("Opcoes/Tabs"), 3);
    EXPECT_EQ(COrvoSettings::Value(QStringLiteral("Opcoes/Tabs")).toInt(), 3);
    COrvoSettings::RemoveUserGroup(QStringLiteral("Opcoes"));
    EXPECT_FALSE(COrvoSettings::UserValue(QStringLiteral("Opcoes/Tabs")).isValid());
}

// Without OrvoDir the data folder lives in the user's home; without a usable home there is
// none (never "/.local/share"), and start-up stops on that.
TEST(OrvoSettings, WithoutAUsableHomeThereIsNoDataFolder) {
    QTemporaryDir dir;
    COrvoSettings::SetConfigRoot(dir.path());
    // qgetenv gives an empty array both for an unset variable and for an empty one, so the flag
    // below is needed to restore HOME as it was.
    const QByteArray home = qgetenv("HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    struct Case {
        const char* name;
        const char* home; // null: unset
    };
    for (const Case& c : {Case{"unset", nullptr}, Case{"empty", ""}, Case{"relative", "casa"},
                          Case{"missing", "/nao/existe/casa"}}) {
        SCOPED_TRACE(c.name);
        if (c.home)
            qputenv("HOME", c.home);
        else
            qunsetenv("HOME");
        EXPECT_EQ(COrvoSettings::DataFolder(), QString());
        EXPECT_TRUE(COrvoSettings::NoDataFolderText().contains(QStringLiteral("OrvoDir")));
    }
    // An absolute path to an existing folder is a usable home, so the default data folder comes
    // back, inside it.
    qputenv("HOME", dir.path().toUtf8());
    EXPECT_TRUE(COrvoSettings::DataFolder().startsWith(dir.path()))
        << COrvoSettings::DataFolder().toStdString();
    // A folder named by the settings needs no home.
    qunsetenv("HOME");
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), QStringLiteral("/srv/orvo"));
    EXPECT_EQ(COrvoSettings::DataFolder(), QStringLiteral("/srv/orvo"));
    // If HOME was unset before the test, the qunsetenv above already left it that way.
    if (hadHome)
        qputenv("HOME", home);
}

TEST(TrcLogger, WritesMessagesAtOrAboveTheTraceLevelToItsFile) {
    QTemporaryDir dir;
    CTrcLogger::SetLogDir(dir.path().toStdString());
    CTrcLogger::SetNamePostfix("TEST");
    CTrcLogger::SetTraceLevel(2);
    CTrcLogger::Log(1, "hidden %d", 1);
    CTrcLogger::Log(2, "shown %s %d", "diag", 2);
    CTrcLogger::Log(3, "CTeste::Falha(): %s", "erro");
    // The next line has level 3, above the limit, so only this switch can keep it out of the file.
    CTrcLogger::SetLogActive(false);
    CTrcLogger::Log(3, "inactive");
    CTrcLogger::SetLogActive(true);
    // The file is read through a separate stream, which cannot see lines still waiting in the
    // logger's buffer.
    CTrcLogger::Flush();
    std::ifstream in(CTrcLogger::GetLogPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(CTrcLogger::GetLogPath(), dir.path().toStdString() + "/Trace_TEST.log");
    EXPECT_EQ(text.str().find("hidden"), std::string::npos);
    EXPECT_NE(text.str().find("shown diag 2"), std::string::npos);
    EXPECT_NE(text.str().find("CTeste::Falha(): erro"), std::string::npos);
    EXPECT_EQ(text.str().find("inactive"), std::string::npos);
    // Turns the log away from dir, which is deleted when the test ends.
    CTrcLogger::SetLogDir("");
}

// The log opens at its first line, at start-up, before any database is open, under its own name
// in the start folder: a link there (to a school's database, to a journal's name SQLite would take
// for a hot journal, to nothing) or a file of SQLite's is left as it is, and the program goes on
// without its log; a plain file takes the lines.
TEST(TrcLogger, NeverWritesThroughALinkNorIntoASQLiteFile) {
    struct SCaso {
        const char* nome;
        // Makes what sits under the log's name in the folder.
        std::function<void(const QDir&, const QString& registo)> prepara;
        // When false, the line must be dropped and the folder must stay exactly as prepara left
        // it.
        bool escrito;
    };
    // The explicit length 16 keeps the zero byte that ends the header text, which a length taken
    // from the C string would drop. With 84 more zeros this makes 100 bytes, the size of a SQLite
    // database header.
    const QByteArray base = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0');
    const auto escreve = [](const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    // The target need not exist, which the dangling cases rely on. A failure throws, so no case
    // runs without its link.
    const auto liga = [](const QString& alvo, const QString& ligacao) {
        std::filesystem::create_symlink(alvo.toStdString(), ligacao.toStdString());
    };
    const SCaso casos[] = {
        {"nada", [](const QDir&, const QString&) {}, true},
        {"ficheiro simples", [&](const QDir&, const QString& r) { escreve(r, "linha anterior\n"); }, true},
        {"ligacao a uma base",
         [&](const QDir& d, const QString& r) {
             escreve(d.filePath(QStringLiteral("escola.db")), base);
             liga(d.filePath(QStringLiteral("escola.db")), r);
         },
         false},
        {"ligacao ao diario por fazer",
         [&](const QDir& d, const QString& r) {
             escreve(d.filePath(QStringLiteral("escola.db")), base);
             // Only the database exists, not the journal. Writing through this link would create
             // the journal beside it, where SQLite looks for one when it next uses the database.
             liga(d.filePath(QStringLiteral("escola.db-journal")), r);
         },
         false},
        {"ligacao a um ficheiro simples",
         [&](const QDir& d, const QString& r) {
             escreve(d.filePath(QStringLiteral("outro.log")), "linha anterior\n");
             liga(d.filePath(QStringLiteral("outro.log")), r);
         },
         false},
        {"ligacao pendente",
         [&](const QDir& d, const QString& r) { liga(d.filePath(QStringLiteral("nada")), r); }, false},
        {"base com o nome do registo", [&](const QDir&, const QString& r) { escreve(r, base); }, false},
    };
    const std::string anterior = CTrcLogger::GetLogPath();
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        const QDir d(pasta.path());
        CTrcLogger::SetNamePostfix("TESTE");
        const QString registo = d.filePath(QStringLiteral("Trace_TESTE.log"));
        caso.prepara(d, registo);
        // Takes a picture of the folder with one entry per file: its name with the link's target,
        // or with its bytes in hexadecimal. QDir::System is needed for dangling links to be
        // listed. A file created through a link would appear as an extra entry, and changed bytes
        // as a different one.
        const auto conteudo = [&] {
            QStringList ficheiros;
            for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::System, QDir::Name)) {
                QFile ficheiro(f.filePath());
                ficheiros << f.fileName() + QLatin1Char(' ') +
                                 (f.isSymLink() ? f.symLinkTarget()
                                                : (ficheiro.open(QIODevice::ReadOnly)
                                                       ? QString::fromLatin1(ficheiro.readAll().toHex())
                                                       : QString()));
            }
            return ficheiros;
        };
        // Has to be taken before the log is pointed at the folder, or a file made by the logger
        // would already be part of the expected state.
        const QStringList antes = conteudo();

        CTrcLogger::SetLogDir(pasta.path().toStdString());
        CTrcLogger::Log(3, "uma linha de %s", caso.nome);
        CTrcLogger::Flush();

        if (caso.escrito) {
            QFile f(registo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Looks for the text anywhere in the file, since one case starts with an earlier line
            // in it.
            EXPECT_TRUE(f.readAll().contains(QByteArray("uma linha de ") + caso.nome));
        } else {
            EXPECT_EQ(conteudo(), antes);
        }
        // Moves the log back to its earlier folder before pasta is deleted at the end of the
        // round.
        CTrcLogger::SetLogDir(std::filesystem::path(anterior).parent_path().string());
    }
    CTrcLogger::SetNamePostfix("ORVO");
}
