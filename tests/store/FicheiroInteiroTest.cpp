// A saved school is whole in its own file: once a save is done the database file alone holds it,
// whoever else has the file open, and whatever was done to its name meanwhile (renamed, moved to
// another folder, copied). The file is read alone as a copy of it elsewhere would be: copied
// without the files beside it and read by SQLite as it stands.
#include "StoreFixture.h"

#include "model/Sala.h"
#include "store/OrvoCursorSala.h"
#include "support/OutroPrograma.h"
#include "support/SchoolDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <sys/stat.h>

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
        boa = copias.filePath(QStringLiteral("boa.mdb"));
        ASSERT_TRUE(QFile::copy(school.path, boa));
    }
    QString pasta;
    // Another school, a copy of this one as it starts.
    QTemporaryDir copias;
    QString boa;
};

// What is done to the file while the program has it open, and the name it has then.
struct SMudanca {
    const char* nome;
    std::function<QString(const QString& base)> faz;
};

} // namespace

// While another program has the file open (a reader that stays attached to the end), each save is
// in the file itself at once, also after the file was renamed or moved to another folder of its
// disk; the close leaves it there, and the file opens again by its new name with every save. The
// program takes the new name (its title's folder) and says once where the file is now.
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
            recorder->errors.clear();
            ASSERT_TRUE(GravaCapacidade(tab.get(), 33));
            EXPECT_EQ(CapacidadeNoFicheiro(nome), 33);
            ASSERT_TRUE(GravaCapacidade(tab.get(), 35));
            EXPECT_EQ(CapacidadeNoFicheiro(nome), 35);
            const QStringList aviso{
                QStringLiteral(
                    "A base de dados \"%1\" mudou de nome ou de pasta enquanto este programa a tinha "
                    "aberta: agora é \"%2\". O que acabou de ser gravado está nela, com esse nome, e é "
                    "para lá que vão as gravações seguintes.")
                    .arg(school.path, nome)};
            EXPECT_EQ(Caixas(), nome == school.path ? QStringList() : aviso);
            EXPECT_EQ(QDir(tab->GetPastaBD()).filePath(tab->GetNomeFicheiroBD()), nome);
        }
        EXPECT_EQ(CapacidadeNoFicheiro(nome), 35);
        {
            TabHora tab(nome, QDir::tempPath());
            EXPECT_EQ(tab.GetSala(QStringLiteral("S1"))->GetCapacidade(), 35);
        }
        leitor.Fecha();
        // The old name, with another school put there: that school as it is, nothing of the first
        // applied to it.
        if (nome != school.path) {
            ASSERT_TRUE(QFile::copy(boa, school.path));
            {
                TabHora outra(school.path, QDir::tempPath());
                EXPECT_EQ(outra.GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
            }
            EXPECT_EQ(CapacidadeNoFicheiro(school.path), 30);
            ASSERT_TRUE(QFile::remove(school.path));
        }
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

// A file with no name left on its disk (deleted, or moved to another disk: copied there and deleted
// here) would lose what is written to it once the program closes it: each save is refused before
// anything is written, with words that say so, and what the user changed stays as it was typed.
TEST_F(FicheiroInteiro, ASaveToAFileWithNoNameLeftIsRefusedWithWordsThatSaySo) {
    const SMudanca mudancas[] = {
        {"apagado",
         [](const QString& base) {
             EXPECT_TRUE(QFile::remove(base));
             return QString();
         }},
        {"levado para outro disco",
         [](const QString& base) {
             QTemporaryDir outroDisco(QStringLiteral("/dev/shm/orvo-XXXXXX"));
             outroDisco.setAutoRemove(false);
             const QString novo = outroDisco.path() + QStringLiteral("/Orvo.mdb");
             EXPECT_TRUE(QFile::copy(base, novo));
             EXPECT_TRUE(QFile::remove(base));
             return novo;
         }},
    };
    for (const SMudanca& mudanca : mudancas) {
        SCOPED_TRACE(mudanca.nome);
        struct stat aqui {};
        struct stat shm {};
        if (QByteArray(mudanca.nome) != "apagado" &&
            (::stat("/dev/shm", &shm) != 0 ||
             (::stat(QFile::encodeName(pasta).constData(), &aqui) == 0 && aqui.st_dev == shm.st_dev)))
            continue;
        SchoolDatabase outra;
        const QString base = outra.path;
        ASSERT_TRUE(QFile::remove(base));
        ASSERT_TRUE(QFile::copy(school.path, base));
        outra.db->Close();
        auto tab = std::make_unique<TabHora>(base, QDir::tempPath());
        ASSERT_TRUE(tab->GetDatabase()->IsWritable());
        const QString novo = mudanca.faz(base);
        recorder->errors.clear();
        EXPECT_FALSE(GravaCapacidade(tab.get(), 36));
        EXPECT_EQ(
            Mensagens(QStringLiteral("O ficheiro da base de dados \"%1\" foi apagado, ou levado para outro "
                                     "disco, enquanto este programa o tinha aberto: já não tem nome neste "
                                     "disco")
                          .arg(base)),
            1)
            << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
        tab.reset();
        if (!novo.isEmpty()) {
            EXPECT_EQ(CapacidadeNoFicheiro(novo), 30);
            QDir(QFileInfo(novo).absolutePath()).removeRecursively();
        }
    }
}

// "Copiar Base Dados" reads the open school through the program's own connection, whatever its
// name is now: after a rename, the copy holds every save. The name the school had is no target
// while the program keeps its files beside it, and the refusal says so; the close takes them away.
TEST_F(FicheiroInteiro, TheCopyReadsTheOpenSchoolWhereverItIsAndRefusesItsOldNameInTrueWords) {
    auto tab = Abre();
    const QString novo = pasta + QStringLiteral("/escola-2025-26.mdb");
    ASSERT_TRUE(QFile::rename(school.path, novo));
    ASSERT_TRUE(GravaCapacidade(tab.get(), 37));
    recorder->errors.clear();
    const QString copia = pasta + QStringLiteral("/copia.mdb");
    ASSERT_TRUE(tab->CopiaBaseDados(copia, {1})) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CapacidadeNoFicheiro(copia), 37);
    EXPECT_FALSE(tab->CopiaBaseDados(school.path, {1}));
    EXPECT_EQ(
        Caixas(),
        QStringList{
            QStringLiteral("\"%1\" é o nome que a base de dados aberta tinha antes de mudar de nome ou de "
                           "pasta: os ficheiros que a acompanham estão ao lado desse nome até o programa a "
                           "fechar, e um ficheiro com esse nome tomá-los-ia por seus. Não foi aberto nem "
                           "alterado.")
                .arg(school.path)});
    EXPECT_FALSE(QFileInfo::exists(school.path));
    // Closed, the program leaves nothing beside the name the school had.
    tab.reset();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files),
              (QStringList{QStringLiteral("copia.mdb"), QStringLiteral("escola-2025-26.mdb")}));
}
