#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "support/RecordingMessageHandler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

TEST(MessageHandler, ErrorBoxJoinsThreeTextsWithBlanks) {
    ScopedMessageRecorder rec;
    ShowErrorBox(QStringLiteral("Erro na base de dados."), QString(), QStringLiteral("fim"));
    ShowErrorBox(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    ASSERT_EQ(rec->errors.size(), 2);
    EXPECT_EQ(rec->errors[0], QStringLiteral("Erro na base de dados.  fim"));
    EXPECT_EQ(rec->errors[1], QStringLiteral("a b c"));
}

TEST(MessageHandler, QuestionsAreAnsweredByTheInstalledHandlerFromAnyThread) {
    ScopedMessageRecorder rec;
    rec->answer = IDNO;
    int fromWorker = 0;
    std::thread worker([&] { fromWorker = AskQuestion(QStringLiteral("Deseja gravar as alterações ?")); });
    worker.join();
    EXPECT_EQ(fromWorker, IDNO);
    EXPECT_EQ(rec->questions, QStringList{QStringLiteral("Deseja gravar as alterações ?")});
}

TEST(MessageHandler, DefaultHandlerAnswersTheChoiceThatChangesNothing) {
    auto previous = CMessageHandler::Install(nullptr);
    EXPECT_EQ(AskQuestion(QStringLiteral("?"), MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AskQuestion(QStringLiteral("?"), MB_YESNO), IDNO);
    CMessageHandler::Install(previous);
}

TEST(OrvoSettings, FoldersComeFromTheSystemScopeWithoutTrailingSeparators) {
    QTemporaryDir dir;
    COrvoSettings::SetConfigRoot(dir.path());
    EXPECT_TRUE(COrvoSettings::DataFolder().endsWith(QStringLiteral("/Zelt/ORVO")));
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), QStringLiteral("/srv/orvo//\\"));
    EXPECT_EQ(COrvoSettings::DataFolder(), QStringLiteral("/srv/orvo"));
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
    qputenv("HOME", dir.path().toUtf8());
    EXPECT_TRUE(COrvoSettings::DataFolder().startsWith(dir.path()))
        << COrvoSettings::DataFolder().toStdString();
    // A folder named by the settings needs no home.
    qunsetenv("HOME");
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), QStringLiteral("/srv/orvo"));
    EXPECT_EQ(COrvoSettings::DataFolder(), QStringLiteral("/srv/orvo"));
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
    CTrcLogger::SetLogActive(false);
    CTrcLogger::Log(3, "inactive");
    CTrcLogger::SetLogActive(true);
    CTrcLogger::Flush();
    std::ifstream in(CTrcLogger::GetLogPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(CTrcLogger::GetLogPath(), dir.path().toStdString() + "/Trace_TEST.log");
    EXPECT_EQ(text.str().find("hidden"), std::string::npos);
    EXPECT_NE(text.str().find("shown diag 2"), std::string::npos);
    EXPECT_NE(text.str().find("CTeste::Falha(): erro"), std::string::npos);
    EXPECT_EQ(text.str().find("inactive"), std::string::npos);
    CTrcLogger::SetLogDir("");
}
