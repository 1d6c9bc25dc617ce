// A new school file gets the permissions any new file gets in its folder (0666 less the umask), so
// that in a group's folder the other members may write it too; the files SQLite keeps beside it and
// the hold's lock file follow the database, whatever the umask of the program that makes them.
#include "DemoSchool.h"
#include "EscolaInicial.h"

#include "db/ADODatabase.h"
#include "platform/PosseEscrita.h"
#include "support/NomeCaso.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

struct SEscolaNova {
    const char* nome;
    std::function<bool(const QString& caminho)> faz;
};

void PrintTo(const SEscolaNova& caso, std::ostream* os) {
    *os << caso.nome;
}

class PermissoesEscolaNova : public ::testing::TestWithParam<SEscolaNova> {};

mode_t Modo(const QString& caminho) {
    struct stat estado {};
    return ::stat(QFile::encodeName(caminho).constData(), &estado) == 0 ? estado.st_mode & 07777 : 0;
}

} // namespace

TEST_P(PermissoesEscolaNova, ANewSchoolInAGroupFolderIsTheGroups) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("Escola.mdb"));
    const mode_t antes = ::umask(002);
    const bool feita = GetParam().faz(caminho);
    ::umask(antes);
    ASSERT_TRUE(feita);
    EXPECT_EQ(Modo(caminho), 0664u);

    // Opened for writing under another umask, the files beside it take the database's permissions.
    ::umask(077);
    {
        const CPosseEscrita posse(caminho);
        ASSERT_EQ(posse.GetEstado(), CPosseEscrita::EEstado::Tomada);
        CADODatabase db;
        db.Open(caminho);
        db.Execute(QStringLiteral("UPDATE Definicoes SET Versao=Versao"));
        for (const char* lado : {"-wal", "-shm", CPosseEscrita::kSufixo})
            EXPECT_EQ(Modo(caminho + QLatin1String(lado)), 0664u) << lado;
    }
    ::umask(antes);
}

INSTANTIATE_TEST_SUITE_P(Escolas, PermissoesEscolaNova,
                         ::testing::Values(SEscolaNova{"escola de demonstracao",
                                                       [](const QString& caminho) {
                                                           return CDemoSchool(CDemoSchool::ESize::Small)
                                                               .CreateDatabase(caminho, false, nullptr);
                                                       }},
                                           SEscolaNova{"escola vazia",
                                                       [](const QString& caminho) {
                                                           QString erro;
                                                           return CEscolaInicial::CriaVazia(caminho, &erro) ==
                                                                  CEscolaInicial::EResultado::Criada;
                                                       }}),
                         NomeCaso());
