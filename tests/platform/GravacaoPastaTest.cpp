/*
 * Tests writing several files into a folder as one step, and turning text into Windows-1252 bytes.
 * A CGravacaoPasta is used in order: Cria takes a name and returns an index, or -1 when it
 * refuses; Grava writes the bytes for that index under a hidden temporary name; Conclui gives the
 * files their final names or leaves the earlier ones in place. The folder tests look at the
 * directory between these calls and again after an inner block has destroyed the object, so its
 * clean-up is covered too.
 */
#include "platform/GravacaoPasta.h"
#include "platform/TextoCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Hidden is asked for so that leftover temporary files show up, and System so that pipes do.
// Sorting by name lets the result be compared with a fixed list.
QStringList Entradas(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

// A file that cannot be opened gives a marker text, so that a missing file is not mistaken for an
// empty one.
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<em falta>");
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, not the
// calling test. The data reaches the disk when f is destroyed, before the caller goes on.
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
        // Index 0 is valid; only a negative one means refusal.
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_TRUE(gravacao.Grava(a, "novo A", erro));
        ASSERT_TRUE(gravacao.Grava(b, "novo B", erro));
        // Written, not yet in place: the earlier file is untouched, the new one absent.
        EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo");
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("B.TXT"))));
        // The earlier A.TXT and one temporary file each for A and B.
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
    // Hidden names are listed too, so this also proves that the temporary files of both A and B
    // are gone.
    EXPECT_EQ(Entradas(pasta.path()), QStringList{QStringLiteral("A.TXT")});
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo");

    // A missing folder: nothing is created, the system says why.
    CGravacaoPasta gravacao(pasta.filePath(QStringLiteral("nao-existe")));
    QString erro;
    EXPECT_EQ(gravacao.Cria(QStringLiteral("A.TXT"), erro), -1);
    EXPECT_FALSE(erro.isEmpty());
}

// A rename that fails half-way (here: a temporary file gone before its turn) puts back what the
// renames before it replaced and removes what they added: the folder holds its earlier files.
TEST(GravacaoPasta, ARenameThatFailsPutsTheEarlierFilesBack) {
    // Failing each name in turn puts the failure at a different point of the sequence. C.TXT has
    // no earlier file, so undoing it means removing it, while A and B must get their old bytes
    // back.
    for (const char* falha : {"A.TXT", "B.TXT", "C.TXT"}) {
        SCOPED_TRACE(falha);
        QTemporaryDir pasta;
        Escreve(pasta.filePath(QStringLiteral("A.TXT")), "antigo A");
        Escreve(pasta.filePath(QStringLiteral("B.TXT")), "antigo B");
        {
            CGravacaoPasta gravacao(pasta.path());
            QString erro;
            for (const char* nome : {"A.TXT", "B.TXT", "C.TXT"})
                ASSERT_TRUE(gravacao.Grava(gravacao.Cria(QString::fromLatin1(nome), erro), nome, erro));
            // Temporary names have the form .NAME.something.tmp, and the leading dot makes them
            // hidden, so the filter needs QDir::Hidden. Exactly one may match, or the removal
            // below could hit the wrong file.
            const QStringList temporario =
                QDir(pasta.path())
                    .entryList({QStringLiteral(".%1.*.tmp").arg(QLatin1String(falha))},
                               QDir::Files | QDir::Hidden);
            ASSERT_EQ(temporario.size(), 1);
            ASSERT_TRUE(QFile::remove(pasta.filePath(temporario[0])));
            EXPECT_FALSE(gravacao.Conclui(erro));
            EXPECT_FALSE(erro.isEmpty());
            // Read while the object still lives: Conclui itself must have put the files back, not
            // the destructor.
            EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo A");
            EXPECT_EQ(Le(pasta.filePath(QStringLiteral("B.TXT"))), "antigo B");
        }
        EXPECT_EQ(Entradas(pasta.path()), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("B.TXT")}));
    }
}

// A name held by a pipe or a folder is refused when the file is created, and when it turns up
// later, before anything is renamed.
TEST(GravacaoPasta, ANameHeldByAPipeOrAFolderIsRefused) {
    QTemporaryDir pasta;
    Escreve(pasta.filePath(QStringLiteral("A.TXT")), "antigo A");
    const QByteArray fifo = QFile::encodeName(pasta.filePath(QStringLiteral("P.TXT")));
    // Opening a pipe for writing waits until a reader comes, so code that opened this name without
    // checking its kind first would hang the test.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("D.TXT")));
    {
        CGravacaoPasta gravacao(pasta.path());
        QString erro;
        EXPECT_EQ(gravacao.Cria(QStringLiteral("P.TXT"), erro), -1);
        EXPECT_EQ(erro, QStringLiteral("não é um ficheiro regular"));
        EXPECT_EQ(gravacao.Cria(QStringLiteral("D.TXT"), erro), -1);
        EXPECT_FALSE(erro.isEmpty());
        ASSERT_TRUE(gravacao.Grava(gravacao.Cria(QStringLiteral("A.TXT"), erro), "novo A", erro));
        ASSERT_TRUE(gravacao.Grava(gravacao.Cria(QStringLiteral("Q.TXT"), erro), "novo Q", erro));
        // Q.TXT was free when Cria accepted it. The pipe appears after Grava, so only a check made
        // by Conclui can find it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pasta.filePath(QStringLiteral("Q.TXT"))).constData(), 0600), 0);
        EXPECT_FALSE(gravacao.Conclui(erro));
        EXPECT_EQ(erro, QStringLiteral("não é um ficheiro regular"));
    }
    // A.TXT was ready to be replaced, yet one refused name has to hold back the whole group.
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("A.TXT"))), "antigo A");
    EXPECT_EQ(Entradas(pasta.path()), (QStringList{QStringLiteral("A.TXT"), QStringLiteral("D.TXT"),
                                                   QStringLiteral("P.TXT"), QStringLiteral("Q.TXT")}));
}

// A name the file system takes, however close to its limit, is written and replaces an earlier
// file: the hidden names beside it are cut to fit (never inside a character).
TEST(GravacaoPasta, ANameCloseToTheLimitIsWritten) {
    QTemporaryDir pasta;
    const int maximo = CGravacaoPasta::ComprimentoMaximoNome(pasta.path());
    struct Caso {
        int bytes;
        QString letra;
    };
    for (const Caso& c : {Caso{maximo - 14, QStringLiteral("a")}, Caso{maximo - 13, QStringLiteral("a")},
                          Caso{maximo, QStringLiteral("a")}, Caso{maximo - 1, QStringLiteral("ç")},
                          Caso{maximo - 12, QStringLiteral("ç")}}) {
        // Builds a name of exactly c.bytes bytes: 4 for .txt, whole letters for the rest, and an x
        // where an odd byte remains. With a limit of 255 the last case asks for 243: 239 / 2 gives
        // 119 letters, then one x, so 238 + 1 + 4 = 243.
        const int largura = static_cast<int>(c.letra.toUtf8().size());
        const int letras = (c.bytes - 4) / largura;
        const QString nome = QString(letras, c.letra[0]) +
                             QString(c.bytes - 4 - letras * largura, QLatin1Char('x')) +
                             QStringLiteral(".txt");
        SCOPED_TRACE(QFile::encodeName(nome).size());
        ASSERT_LE(QFile::encodeName(nome).size(), maximo);
        QString erro;
        ASSERT_TRUE(CGravacaoPasta::GravaFicheiro(pasta.filePath(nome), "primeiro", erro))
            << erro.toStdString();
        // Again, over the earlier file (kept aside under a hidden name meanwhile).
        ASSERT_TRUE(CGravacaoPasta::GravaFicheiro(pasta.filePath(nome), "segundo", erro))
            << erro.toStdString();
        EXPECT_EQ(Le(pasta.filePath(nome)), "segundo");
        EXPECT_EQ(Entradas(pasta.path()), QStringList{nome});
        // Leaves the folder empty, since the next round expects to list its own name alone.
        ASSERT_TRUE(QFile::remove(pasta.filePath(nome)));
    }
    // The hidden name ends on a whole character.
    const QByteArray nome("ab\xC3\xA7\xC3\xA7");
    // The dot and the suffix take 7 bytes. A limit of 11 leaves 4, enough for ab and one two-byte
    // letter; a limit of 10 leaves 3, which would split that letter, so only ab stays and the
    // result has 9 bytes.
    EXPECT_EQ(CGravacaoPasta::NomeCurto(nome, ".1.tmp", 11), QByteArray(".ab\xC3\xA7.1.tmp"));
    EXPECT_EQ(CGravacaoPasta::NomeCurto(nome, ".1.tmp", 10), QByteArray(".ab.1.tmp"));
    EXPECT_EQ(CGravacaoPasta::NomeCurto(nome, ".1.tmp", 255), "." + nome + ".1.tmp");
}

TEST(TextoCsv, Windows1252TellsWhetherACharacterBecameAQuestionMark) {
    struct Caso {
        const char* texto;
        QByteArray bytes;
        bool substituiu;
    };
    // A question mark already in the text must not count as a replacement, and the emoji, two
    // UTF-16 units long, must give a single one. The second literal is split because the d would
    // otherwise be read as another hexadecimal digit of \xF3.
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
        // Starts as the opposite of the expected value, so the check below fails if the call
        // leaves it unset.
        bool substituiu = !c.substituiu;
        EXPECT_EQ(TextoCsv::ParaWindows1252(QString::fromUtf8(c.texto), substituiu), c.bytes) << c.texto;
        EXPECT_EQ(substituiu, c.substituiu) << c.texto;
    }
}
