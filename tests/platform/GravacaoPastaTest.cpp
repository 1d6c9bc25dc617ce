#include "platform/GravacaoPasta.h"
#include "platform/TextoCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<em falta>");
}

void Escreve(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace

TEST(GravacaoPasta, FilesTakeTheirNamesTogetherOnlyAtTheEnd) {
    QTemporaryDir pasta;
    Escreve(pasta.filePath(QStringLiteral("A.TXT")), "antigo");
    {
        CGravacaoPasta gravacao(pasta.path());
        QString erro;
        const int a = gravacao.Cria(QStringLiteral("A.TXT"), erro);
        const int b = gravacao.Cria(QStringLiteral("B.TXT"), erro);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_TRUE(gravacao.Grava(a, "novo A", erro));
        ASSERT_TRUE(gravacao.Grava(b, "novo B", erro));
        // Written, not yet in place: the earlier file is untouched, the new one absent.
        EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo");
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("B.TXT"))));
        EXPECT_EQ(Entradas(pasta.path()).size(), 3);
        ASSERT_TRUE(gravacao.Conclui(erro)) << erro.toStdString();
    }
    EXPECT_EQ(Entradas(pasta.path()), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("B.TXT")}));
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "novo A");
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("B.TXT"))), "novo B");
}

TEST(GravacaoPasta, AnUnfinishedWriteLeavesTheFolderAsItWas) {
    QTemporaryDir pasta;
    Escreve(pasta.filePath(QStringLiteral("A.TXT")), "antigo");
    {
        CGravacaoPasta gravacao(pasta.path());
        QString erro;
        ASSERT_TRUE(gravacao.Grava(gravacao.Cria(QStringLiteral("A.TXT"), erro), "novo", erro));
        ASSERT_GE(gravacao.Cria(QStringLiteral("B.TXT"), erro), 0);
        // B was created and never written.
        EXPECT_FALSE(gravacao.Conclui(erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_EQ(Entradas(pasta.path()), QStringList{QStringLiteral("A.TXT")});
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo");

    // A missing folder: nothing is created, the system says why.
    CGravacaoPasta gravacao(pasta.filePath(QStringLiteral("nao-existe")));
    QString erro;
    EXPECT_EQ(gravacao.Cria(QStringLiteral("A.TXT"), erro), -1);
    EXPECT_FALSE(erro.isEmpty());
}

TEST(TextoCsv, Windows1252TellsWhetherACharacterBecameAQuestionMark) {
    struct Caso {
        const char* texto;
        QByteArray bytes;
        bool substituiu;
    };
    const Caso casos[] = {
        {"Direcção €", QByteArray("Direc\xE7\xE3o \x80"), false},
        {"Łódź",
         QByteArray("?\xF3"
                    "d?"),
         true},
        {"a?b", QByteArray("a?b"), false},
        {"😀", QByteArray("?"), true},
    };
    for (const Caso& c : casos) {
        bool substituiu = !c.substituiu;
        EXPECT_EQ(TextoCsv::ParaWindows1252(QString::fromUtf8(c.texto), substituiu), c.bytes) << c.texto;
        EXPECT_EQ(substituiu, c.substituiu) << c.texto;
    }
}
