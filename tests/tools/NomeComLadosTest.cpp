// A new school made at a name whose side files another program still uses (the school it has open
// had that name, and was renamed since): the maker takes none of them away and applies none of them,
// says why, and leaves no file of its own at the name. What a program that ended left there is set
// aside, never deleted.
#include "DemoSchool.h"
#include "EscolaInicial.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/OutroPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

struct SCriador {
    const char* nome;
    // Makes the school at the path; its words when it refuses, and what it tells once made.
    std::function<bool(const QString& caminho, QString* erro, QString* aviso)> cria;
};

void PrintTo(const SCriador& caso, std::ostream* os) {
    *os << caso.nome;
}

const SCriador kCriadores[] = {
    {"escola de demonstracao",
     [](const QString& caminho, QString* erro, QString* aviso) {
         return CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(caminho, true, erro, aviso);
     }},
    {"escola vazia",
     [](const QString& caminho, QString* erro, QString* aviso) {
         return CEscolaInicial::CriaVazia(caminho, erro, aviso) == CEscolaInicial::EResultado::Criada;
     }},
};

// What a file is (its inode) and holds.
struct SFicheiro {
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const SFicheiro&) const = default;
};
SFicheiro Ficheiro(const QString& caminho) {
    SFicheiro f;
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) == 0)
        f.inode = estado.st_ino;
    QFile ficheiro(caminho);
    if (ficheiro.open(QIODevice::ReadOnly))
        f.bytes = ficheiro.readAll();
    return f;
}

class NomeComLados : public ::testing::TestWithParam<SCriador> {};

} // namespace

// Another ORVO (its hold, and its connection with commits in its log) has the school open; the
// school is renamed; a new school is made under its old name: refused, nothing left, and the
// other's files beside the name untouched.
TEST_P(NomeComLados, ANewSchoolIsNotMadeWhereAnotherProgramsFilesAre) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("escola.mdb"));
    const QString novo = pasta.filePath(QStringLiteral("novo.mdb"));
    QString erro;
    ASSERT_TRUE(kCriadores[1].cria(caminho, &erro, nullptr)) << erro.toStdString();
    COutroDetentor detentor(caminho);
    ASSERT_EQ(detentor.Estado(), CPosseEscrita::EEstado::Tomada);
    COutroPrograma outro(caminho,
                         "PRAGMA wal_autocheckpoint=0; UPDATE Definicoes SET EpocaInicio=EpocaInicio+1;");
    ASSERT_TRUE(outro.Pronto());
    ASSERT_TRUE(QFile::rename(caminho, novo));
    const SFicheiro registo = Ficheiro(caminho + QStringLiteral("-wal"));
    const SFicheiro indice = Ficheiro(caminho + QStringLiteral("-shm"));
    ASSERT_GT(registo.bytes.size(), 32);

    erro.clear();
    EXPECT_FALSE(GetParam().cria(caminho, &erro, nullptr));
    EXPECT_TRUE(
        erro.contains(QStringLiteral("Os ficheiros ao lado de \"%1\" são de uma base de dados que tinha "
                                     "este nome e que outro programa tem aberta: a base de dados não foi "
                                     "criada")
                          .arg(caminho)))
        << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(Ficheiro(caminho + QStringLiteral("-wal")), registo);
    EXPECT_EQ(Ficheiro(caminho + QStringLiteral("-shm")), indice);
}

// A log a program that ended left at the name (with commits of another school) is set aside under a
// name that says so, and the new school is made whole.
TEST_P(NomeComLados, WhatAProgramThatEndedLeftAtTheNameIsSetAside) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("escola.mdb"));
    QString erro;
    ASSERT_TRUE(kCriadores[1].cria(caminho, &erro, nullptr)) << erro.toStdString();
    {
        COutroPrograma outro(caminho,
                             "PRAGMA wal_autocheckpoint=0; UPDATE Definicoes SET EpocaInicio=EpocaInicio+1;");
        ASSERT_TRUE(outro.Pronto());
        outro.Morre();
    }
    ASSERT_TRUE(QFile::rename(caminho, pasta.filePath(QStringLiteral("antiga.mdb"))));
    const SFicheiro registo = Ficheiro(caminho + QStringLiteral("-wal"));
    ASSERT_GT(registo.bytes.size(), 32);

    QString aviso;
    EXPECT_TRUE(GetParam().cria(caminho, &erro, &aviso)) << erro.toStdString();
    const QStringList postos =
        QDir(pasta.path()).entryList({QStringLiteral("escola.mdb-wal.posto-de-parte-*")}, QDir::Files);
    ASSERT_EQ(postos.size(), 1);
    EXPECT_EQ(Ficheiro(pasta.filePath(postos[0])), registo);
    // The user is told which file went aside, and where.
    EXPECT_TRUE(aviso.contains(postos[0])) << aviso.toStdString();
    CADODatabase db;
    db.Open(caminho);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("PRAGMA integrity_check"));
    QString resultado;
    rs.GetFieldValueString(0, resultado);
    EXPECT_EQ(resultado, QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Criadores, NomeComLados, ::testing::ValuesIn(kCriadores), NomeCaso());
