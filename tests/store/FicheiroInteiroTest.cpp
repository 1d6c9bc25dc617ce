// A saved school is whole in its own file: once a save is done the database file alone holds it,
// whoever else has the file open, and whatever was done to its name meanwhile (renamed, moved to
// another folder, copied). The file is read alone as a copy of it elsewhere would be: copied
// without the files beside it and read by SQLite as it stands.
#include "StoreFixture.h"

#include "model/Sala.h"
#include "store/OrvoCursorSala.h"
#include "support/OutroPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

namespace {

// The room S1's capacity in the file alone: copied into a folder of its own, read immutable.
int CapacidadeNoFicheiro(const QString& caminho) {
    QTemporaryDir pasta;
    const QString copia = pasta.filePath(QStringLiteral("so.mdb"));
    if (!QFile::copy(caminho, copia))
        return -1;
    const QByteArray uri = QByteArrayLiteral("file:") + QFile::encodeName(copia) + "?immutable=1";
    sqlite3* db = nullptr;
    int capacidade = -2;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Capacidade FROM Salas WHERE Sigla='S1'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            capacidade = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return capacidade;
}

// A record form's save ("Tabela > Sala", F7) of room S1's capacity.
bool GravaCapacidade(TabHora* tab, int capacidade) {
    OrvoCursorSala cursor(tab);
    if (!cursor.Procura(QString(), QStringLiteral("S1"), QString()))
        return false;
    const Sala* sala = cursor.GetActual();
    return cursor.Altera(QStringLiteral("S1"), QStringLiteral("N"), capacidade, sala->GetEpocaInicio(),
                         sala->GetEpocaFim(), sala->GetCodigo());
}

class FicheiroInteiro : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        school.db->Close();
        pasta = QFileInfo(school.path).absolutePath();
    }
    QString pasta;
};

// What is done to the file while the program has it open, and the name it has then.
struct SMudanca {
    const char* nome;
    std::function<QString(const QString& base)> faz;
};

} // namespace

// While another program has the file open (a reader that stays attached to the end), each save is
// in the file itself at once, also after the file was renamed or moved to another folder of its
// disk; the close leaves it there, and the file opens again by its new name with every save.
TEST_F(FicheiroInteiro, EachSaveIsInTheFileAloneWhateverWasDoneToItsName) {
    const SMudanca mudancas[] = {
        {"nada", [](const QString& base) { return base; }},
        {"nome mudado na pasta",
         [](const QString& base) {
             const QString novo = QFileInfo(base).absolutePath() + QStringLiteral("/escola-2025-26.mdb");
             EXPECT_TRUE(QFile::rename(base, novo));
             return novo;
         }},
        {"levado para outra pasta",
         [](const QString& base) {
             const QString outra = QFileInfo(base).absolutePath() + QStringLiteral("/arquivo");
             EXPECT_TRUE(QDir().mkpath(outra));
             const QString novo = outra + QStringLiteral("/Orvo.mdb");
             EXPECT_TRUE(QFile::rename(base, novo));
             return novo;
         }},
    };
    for (const SMudanca& mudanca : mudancas) {
        SCOPED_TRACE(mudanca.nome);
        COutroPrograma leitor(school.path, "SELECT count(*) FROM Salas");
        ASSERT_TRUE(leitor.Pronto());
        QString nome;
        {
            auto tab = Abre();
            ASSERT_TRUE(tab->GetDatabase()->IsWritable());
            ASSERT_TRUE(GravaCapacidade(tab.get(), 31));
            EXPECT_EQ(CapacidadeNoFicheiro(school.path), 31);
            nome = mudanca.faz(school.path);
            ASSERT_TRUE(GravaCapacidade(tab.get(), 33));
            EXPECT_EQ(CapacidadeNoFicheiro(nome), 33);
        }
        EXPECT_EQ(CapacidadeNoFicheiro(nome), 33);
        {
            TabHora tab(nome, QDir::tempPath());
            EXPECT_EQ(tab.GetSala(QStringLiteral("S1"))->GetCapacidade(), 33);
        }
        leitor.Fecha();
        // The next row starts from the school at its first name again.
        if (nome != school.path) {
            ASSERT_TRUE(QFile::rename(nome, school.path));
        }
        for (const char* lado : {"-wal", "-shm"})
            QFile::remove(school.path + QLatin1String(lado));
    }
}

// A copy of the file taken at any moment after a save (a file manager's, a stick's) holds it.
TEST_F(FicheiroInteiro, ACopyTakenAfterASaveHoldsIt) {
    COutroPrograma leitor(school.path, "SELECT count(*) FROM Salas");
    ASSERT_TRUE(leitor.Pronto());
    auto tab = Abre();
    ASSERT_TRUE(GravaCapacidade(tab.get(), 31));
    const QString copia = pasta + QStringLiteral("/copia.mdb");
    ASSERT_TRUE(QFile::copy(school.path, copia));
    ASSERT_TRUE(GravaCapacidade(tab.get(), 32));
    tab.reset();
    TabHora daCopia(copia, QDir::tempPath());
    EXPECT_EQ(daCopia.GetSala(QStringLiteral("S1"))->GetCapacidade(), 31);
}

// A reader in the middle of a read while the program saves keeps the save from reaching the file at
// once (the program does not wait long for it); the close, with the reader still attached, folds it
// in: the program ends leaving no save only in the log.
TEST_F(FicheiroInteiro, TheCloseFoldsInWhatAReaderInAReadHeldBackWhileTheReaderStaysAttached) {
    COutroPrograma leitor(school.path, "SELECT count(*) FROM Salas");
    ASSERT_TRUE(leitor.Pronto());
    auto tab = Abre();
    ASSERT_TRUE(leitor.Executa("BEGIN; SELECT count(*) FROM Salas;"));
    ASSERT_TRUE(GravaCapacidade(tab.get(), 34));
    EXPECT_EQ(CapacidadeNoFicheiro(school.path), 30);
    ASSERT_TRUE(leitor.Executa("COMMIT"));
    tab.reset();
    EXPECT_EQ(CapacidadeNoFicheiro(school.path), 34);
    EXPECT_EQ(QFileInfo(school.path + QStringLiteral("-wal")).size(), 0);
}
