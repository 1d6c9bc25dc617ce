// Whether a program holds a database file open, as the copy asks before it replaces a file: every
// way another program (a child process) or this one holds it, another ORVO's hold for writing
// included, and what a killed program leaves, which nobody holds. This program's own open file is
// answered without being opened.
#include "db/BaseEmUso.h"

#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/OutroPrograma.h"
#include "support/OutroUtilizador.h"
#include "support/SchoolDatabase.h"
#include "support/VigiaBaseAberta.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A program on the file for the duration of the question: statements run by another program, which
// then holds the file open or dies (Morre), or a connection of this program's own.
struct SCaso {
    const char* nome;
    const char* sql; // null: no other program
    bool morre;
    bool propria;
    bool ligacao; // asked through a symbolic link to the file
    bool aberta;
    // Asked by another user, who cannot list the other program's descriptors: its locks alone.
    bool outroUtilizador = false;
    // Another ORVO holds the file for writing (with no connection open at the moment).
    bool detentor = false;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

class BaseEmUso : public ::testing::TestWithParam<SCaso> {};

} // namespace

TEST_P(BaseEmUso, SeesEveryProgramThatHoldsTheFile) {
    const SCaso& caso = GetParam();
    SchoolDatabase escola;
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("alvo.db"));
    escola.get()->Execute(QStringLiteral("VACUUM INTO ?"), {base});
    std::unique_ptr<COutroPrograma> outro;
    if (caso.sql) {
        outro = std::make_unique<COutroPrograma>(base, caso.sql);
        ASSERT_TRUE(outro->Pronto());
        if (caso.morre)
            outro->Morre();
    }
    std::unique_ptr<COutroDetentor> detentor;
    if (caso.detentor) {
        detentor = std::make_unique<COutroDetentor>(base);
        ASSERT_EQ(detentor->Estado(), CPosseEscrita::EEstado::Tomada);
    }
    CADODatabase propria;
    if (caso.propria)
        propria.Open(base);
    QString caminho = base;
    if (caso.ligacao) {
        caminho = pasta.filePath(QStringLiteral("ligacao.mdb"));
        std::filesystem::create_symlink(base.toStdString(), caminho.toStdString());
    }
    CVigiaBaseAberta vigia(base);
    QFile::setPermissions(pasta.path(),
                          QFile::permissions(pasta.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    std::optional<CComoOutroUtilizador> outroUtilizador;
    if (caso.outroUtilizador)
        outroUtilizador.emplace();

    EXPECT_EQ(CBaseEmUso::Aberta(caminho), caso.aberta);
    outroUtilizador.reset();
    if (caso.propria) {
        EXPECT_EQ(vigia.Eventos(), QStringList()) << "this program's file is never opened to ask";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programas, BaseEmUso,
    ::testing::ValuesIn(std::vector<SCaso>{
        {"ninguem", nullptr, false, false, false, false},
        {"leitor em WAL", "PRAGMA journal_mode=WAL; SELECT count(*) FROM Definicoes;", false, false, false,
         true},
        {"escritor em WAL com a gravacao no registo",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE Definicoes SET Versao=Versao;", false,
         false, false, true},
        {"diario entre operacoes sem trinco", "PRAGMA journal_mode=DELETE; SELECT count(*) FROM Definicoes;",
         false, false, false, true},
        {"diario a meio de uma transaccao",
         "PRAGMA journal_mode=DELETE; BEGIN; UPDATE Definicoes SET Versao=Versao;", false, false, false,
         true},
        {"por ligacao simbolica", "PRAGMA journal_mode=WAL; SELECT count(*) FROM Definicoes;", false, false,
         true, true},
        {"leitor em WAL visto por outro utilizador",
         "PRAGMA journal_mode=WAL; SELECT count(*) FROM Definicoes;", false, false, false, true, true},
        {"diario a meio visto por outro utilizador",
         "PRAGMA journal_mode=DELETE; BEGIN; UPDATE Definicoes SET Versao=Versao;", false, false, false, true,
         true},
        {"este programa", nullptr, false, true, false, true},
        {"outro ORVO que a detem", nullptr, false, false, false, true, false, true},
        {"outro ORVO que a detem visto por outro utilizador", nullptr, false, false, false, true, true, true},
        {"registo de um programa morto",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE Definicoes SET Versao=Versao;", true,
         false, false, false},
        {"diario de um programa morto a meio",
         "PRAGMA journal_mode=DELETE; BEGIN; UPDATE Definicoes SET Versao=Versao;", true, false, false,
         false},
    }),
    NomeCaso());

TEST(BaseEmUsoSemFicheiro, ANameWithNoFileIsHeldByNobody) {
    QTemporaryDir pasta;
    EXPECT_FALSE(CBaseEmUso::Aberta(pasta.filePath(QStringLiteral("nada.db"))));
    EXPECT_FALSE(CBaseEmUso::Aberta(QString()));
}
