// Another file attached to a connection: named by a URI whatever its name holds, read-only when
// asked, never created, and detached with the object.
#include "db/BaseAnexa.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A new database file with one table and one row, closed.
QString NovoFicheiro(const QTemporaryDir& pasta, const QString& nome) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.close();
    CADODatabase db;
    db.Open(caminho);
    db.Execute(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    db.Execute(QStringLiteral("INSERT INTO T VALUES (7)"));
    return caminho;
}

long Conta(CADODatabase& db, const QString& sql) {
    CADORecordset rs(&db);
    rs.Open(sql, QVariantList());
    long n = 0;
    rs.GetFieldValueLong(0, n);
    return n;
}

TEST(BaseAnexaTest, AnexaLeituraEEscritaComNomesInvulgares) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Both the open file and the attached one have names that a URI would cut or decode.
    const QString principal = NovoFicheiro(pasta, QStringLiteral("principal ?x=1#y%41 é.mdb"));
    const QString outra = NovoFicheiro(pasta, QStringLiteral("outra?mode=rw#%2e.mdb"));
    CADODatabase db;
    db.Open(principal);
    {
        CBaseAnexa anexa(&db, QStringLiteral("externa"), outra, true);
        EXPECT_EQ(Conta(db, QStringLiteral("SELECT N FROM externa.T")), 7);
        // Read-only: the other file is never written.
        EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO externa.T VALUES (8)")), CADOException);
        db.Execute(QStringLiteral("INSERT INTO T SELECT N + 1 FROM externa.T"));
    }
    // Detached with the object.
    EXPECT_THROW(Conta(db, QStringLiteral("SELECT N FROM externa.T")), CADOException);
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT MAX(N) FROM T")), 8);
    {
        CBaseAnexa anexa(&db, QStringLiteral("copia"), outra, false);
        db.Execute(QStringLiteral("INSERT INTO copia.T VALUES (9)"));
    }
    CADODatabase outraDb;
    outraDb.Open(outra);
    EXPECT_EQ(Conta(outraDb, QStringLiteral("SELECT COUNT(*) FROM T")), 2);
    // No file of another name was made by the URIs.
    for (const QString& f : QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.startsWith(QStringLiteral("principal ?x=1#y%41 é.mdb")) ||
                    f.startsWith(QStringLiteral("outra?mode=rw#%2e.mdb")))
            << f.toStdString();
}

TEST(BaseAnexaTest, FicheiroInexistenteNaoECriado) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    CADODatabase db;
    db.Open(NovoFicheiro(pasta, QStringLiteral("principal.mdb")));
    for (bool soLeitura : {true, false}) {
        const QString nenhum = pasta.filePath(QStringLiteral("nenhum.mdb"));
        EXPECT_THROW(CBaseAnexa(&db, QStringLiteral("externa"), nenhum, soLeitura), CADOException);
        EXPECT_FALSE(QFile::exists(nenhum)) << soLeitura;
    }
}

} // namespace
