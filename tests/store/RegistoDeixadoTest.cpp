// A log an ORVO left beside a name when it was killed in a save (its reader kept it from folding the
// save into the file) is applied only to the file and the state it belongs to. Whatever happened
// after the kill, each row opens the school by the name the log is beside, first to read it (as a
// reader, or "Ler Base Dados", reads it), then to write it, and then again: the school holds the
// saves it should, nothing is applied twice or to another file, and a log that is not applied is
// set aside (by the program that writes) or left where it is (by the one that reads), the user told.
#include "OrvoEscritor.h"
#include "StoreFixture.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/Sala.h"
#include "platform/PosseEscrita.h"
#include "support/OutroPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList PostosDeParte(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral("*.posto-de-parte-*")}, QDir::Files);
}

// Room S1's capacity as a connection that only reads sees it, and what its open said.
std::pair<int, QString> CapacidadeLida(const QString& caminho) {
    CADODatabase db;
    db.SetReadOnly(true);
    db.Open(caminho);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT Capacidade FROM Salas WHERE Sigla='S1'"));
    long capacidade = -1;
    rs.GetFieldValueLong(QStringLiteral("Capacidade"), capacidade);
    return {static_cast<int>(capacidade), db.GetAvisoAbertura()};
}

QByteArray BytesDoFicheiro(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RegistoDeixado : public StoreFixture {
public:
    void SetUp() override {
        StoreFixture::SetUp();
        school.db->Close();
        pasta = QFileInfo(school.path).absolutePath();
        ligacao = pasta + QStringLiteral("/ligacao.mdb");
        ASSERT_EQ(::link(QFile::encodeName(school.path).constData(), QFile::encodeName(ligacao).constData()),
                  0);
        boa = copias.filePath(QStringLiteral("boa.mdb"));
        ASSERT_TRUE(QFile::copy(school.path, boa));
    }

    // An ORVO on the name saves room S1's capacity while a reader is in the middle of a read, and
    // both are killed: the save stays in the log beside the name, the lock file with it.
    void DeixaRegisto(const QString& nome, int capacidade) {
        COrvoEscritor escritor(nome);
        ASSERT_TRUE(escritor.Escrita());
        COutroPrograma leitor(nome, "SELECT count(*) FROM Salas");
        ASSERT_TRUE(leitor.Executa("BEGIN; SELECT count(*) FROM Salas;"));
        ASSERT_TRUE(escritor.Grava(QByteArray("UPDATE Salas SET Capacidade=") +
                                   QByteArray::number(capacidade) + " WHERE Sigla='S1'"));
        escritor.Morre();
        leitor.Morre();
        ASSERT_GT(QFileInfo(nome + QStringLiteral("-wal")).size(), 32);
        ASSERT_TRUE(QFileInfo::exists(nome + QLatin1String(CPosseEscrita::kSufixo)));
    }

    const QString& Base() const { return school.path; }

    QString pasta;
    QString ligacao;
    QTemporaryDir copias;
    QString boa;
};

// What happens after the kill, and what the school by the log's name then holds.
struct SCaso {
    const char* nome;
    // The name the killed ORVO had the school open by.
    bool pelaLigacao;
    std::function<void(RegistoDeixado& f, const QString& nome)> depois;
    int capacidade;
    // The log is not the file's: never applied.
    bool alheio;
};

} // namespace

TEST_F(RegistoDeixado, ALogLeftBehindIsAppliedOnlyToTheFileAndStateItBelongsTo) {
    const SCaso casos[] = {
        {"nada depois", false, [](RegistoDeixado&, const QString&) {}, 44, false},
        // The file was written since by its first name: the log at the link is older than that save.
        {"gravada depois pelo primeiro nome", true,
         [](RegistoDeixado& f, const QString&) {
             TabHora tab(f.Base(), QDir::tempPath());
             ASSERT_TRUE(tab.GetDatabase()->IsWritable());
             tab.GetDatabase()->Execute(QStringLiteral("UPDATE Salas SET Capacidade=46 WHERE Sigla='S1'"));
         },
         46, true},
        // The same, and meanwhile an ORVO by the link is refused (the file held by its first name):
        // the lock file it took over for a moment still says what state the log starts from.
        {"gravada depois pelo primeiro nome, com uma abertura recusada pela ligacao", true,
         [](RegistoDeixado& f, const QString& nome) {
             TabHora tab(f.Base(), QDir::tempPath());
             ASSERT_TRUE(tab.GetDatabase()->IsWritable());
             tab.GetDatabase()->Execute(QStringLiteral("UPDATE Salas SET Capacidade=46 WHERE Sigla='S1'"));
             COrvoEscritor recusado(nome);
             EXPECT_FALSE(recusado.Escrita());
         },
         46, true},
        // The school moved away, and another school put at its name.
        {"outra escola posta no nome", false,
         [](RegistoDeixado& f, const QString& nome) {
             ASSERT_TRUE(QFile::rename(nome, f.pasta + QStringLiteral("/antiga.mdb")));
             ASSERT_TRUE(QFile::copy(f.boa, nome));
         },
         30, true},
        // Killed half-way through the fold: the file is half written, and only the log completes it.
        {"a meio de assentar", false,
         [](RegistoDeixado&, const QString& nome) {
             QFile trinco(nome + QLatin1String(CPosseEscrita::kSufixo));
             ASSERT_TRUE(trinco.open(QIODevice::Append));
             trinco.write("a assentar\n");
             trinco.close();
             const struct timespec tempos[2] = {{0, UTIME_OMIT}, {1, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(nome).constData(), tempos, 0), 0);
         },
         44, false},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = caso.pelaLigacao ? ligacao : school.path;
        DeixaRegisto(nome, 44);
        caso.depois(*this, nome);
        const QByteArray ficheiro = BytesDoFicheiro(nome);
        const QByteArray registo = BytesDoFicheiro(nome + QStringLiteral("-wal"));

        // Read: the school as it should be, nothing written, the log where it was.
        const auto [lida, avisoLeitura] = CapacidadeLida(nome);
        EXPECT_EQ(lida, caso.capacidade);
        EXPECT_EQ(avisoLeitura.contains(QStringLiteral("Não foi aplicado: a base de dados foi lida sem ele")),
                  caso.alheio)
            << avisoLeitura.toStdString();
        if (caso.alheio) {
            EXPECT_EQ(BytesDoFicheiro(nome), ficheiro);
            EXPECT_EQ(BytesDoFicheiro(nome + QStringLiteral("-wal")), registo);
        }

        // Written: the same, the log set aside and the user told why.
        recorder->errors.clear();
        {
            TabHora tab(nome, QDir::tempPath());
            ASSERT_TRUE(tab.GetDatabase()->IsWritable());
            EXPECT_EQ(tab.GetSala(QStringLiteral("S1"))->GetCapacidade(), caso.capacidade);
            EXPECT_EQ(Mensagens(QStringLiteral("Não foi aplicado: foi posto de parte como")),
                      caso.alheio ? 1 : 0)
                << recorder->errors.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(PostosDeParte(pasta).size(), caso.alheio ? 1 : 0);
        }
        // Nothing applied twice, by either name.
        for (const QString& outro : {school.path, ligacao}) {
            if (caso.pelaLigacao || outro == nome) {
                TabHora tab(outro, QDir::tempPath());
                EXPECT_EQ(tab.GetSala(QStringLiteral("S1"))->GetCapacidade(), caso.capacidade)
                    << outro.toStdString();
            }
        }

        // The next row starts from the school as it was.
        for (const QString& f : QDir(pasta).entryList(QDir::Files))
            QFile::remove(pasta + QLatin1Char('/') + f);
        ASSERT_TRUE(QFile::copy(boa, school.path));
        ASSERT_EQ(::link(QFile::encodeName(school.path).constData(), QFile::encodeName(ligacao).constData()),
                  0);
    }
}
