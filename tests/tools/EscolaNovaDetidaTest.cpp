// A new school file is held for writing (CPosseEscrita) while its maker writes it: another ORVO
// that opens it meanwhile finds it held and only reads it, and never writes from the school it read
// before the maker's rows came in. The moment is the maker's own open of the file for writing,
// seen through SQLite's default file layer, wrapped here; the other program is a child process
// (support/OutroDetentor.h).
#include "DemoSchool.h"
#include "EscolaInicial.h"

#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// SQLite's default file layer with its opens watched: at each open of the database file for writing
// (not the open that creates it), what another program finds of the hold.
class CAberturasVigiadas {
public:
    explicit CAberturasVigiadas(const QString& caminho) : m_Caminho(QFile::encodeName(caminho)) {
        m_pBase = sqlite3_vfs_find(nullptr);
        m_Vfs = *m_pBase;
        m_Vfs.zName = "aberturas_vigiadas";
        m_Vfs.pNext = nullptr;
        m_Vfs.xOpen = Abre;
        s_pActual = this;
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    ~CAberturasVigiadas() {
        sqlite3_vfs_unregister(&m_Vfs);
        sqlite3_vfs_register(m_pBase, 1);
        s_pActual = nullptr;
    }
    CAberturasVigiadas(const CAberturasVigiadas&) = delete;
    CAberturasVigiadas& operator=(const CAberturasVigiadas&) = delete;

    const std::vector<std::optional<CPosseEscrita::EEstado>>& Vistas() const { return m_Vistas; }

private:
    static int Abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* ficheiro, int flags, int* saida) {
        CAberturasVigiadas& v = *s_pActual;
        const bool escrita =
            (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE);
        if (escrita && nome &&
            QFileInfo(QFile::decodeName(nome)) == QFileInfo(QFile::decodeName(v.m_Caminho)))
            v.m_Vistas.push_back(COutroDetentor(QFile::decodeName(v.m_Caminho)).Estado());
        return v.m_pBase->xOpen(v.m_pBase, nome, ficheiro, flags, saida);
    }

    static inline CAberturasVigiadas* s_pActual = nullptr;
    QByteArray m_Caminho;
    sqlite3_vfs* m_pBase = nullptr;
    sqlite3_vfs m_Vfs{};
    std::vector<std::optional<CPosseEscrita::EEstado>> m_Vistas;
};

struct SFazEscola {
    const char* nome;
    std::function<bool(const QString& caminho)> faz;
};

void PrintTo(const SFazEscola& caso, std::ostream* os) {
    *os << caso.nome;
}

class EscolaNovaDetida : public ::testing::TestWithParam<SFazEscola> {};

} // namespace

TEST_P(EscolaNovaDetida, AnotherProgramFindsTheNewSchoolHeldWhileItIsWritten) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("Escola.mdb"));
    std::vector<std::optional<CPosseEscrita::EEstado>> vistas;
    {
        const CAberturasVigiadas vigia(caminho);
        ASSERT_TRUE(GetParam().faz(caminho));
        vistas = vigia.Vistas();
    }
    ASSERT_FALSE(vistas.empty()) << "the school was never opened for writing";
    for (const auto& vista : vistas)
        EXPECT_EQ(vista, CPosseEscrita::EEstado::DeOutro);
    // Made, it is nobody's.
    EXPECT_EQ(COutroDetentor(caminho).Estado(), CPosseEscrita::EEstado::Tomada);
}

INSTANTIATE_TEST_SUITE_P(Escolas, EscolaNovaDetida,
                         ::testing::Values(SFazEscola{"escola de demonstracao",
                                                      [](const QString& caminho) {
                                                          QString erro;
                                                          const bool feita =
                                                              CDemoSchool(CDemoSchool::ESize::Small)
                                                                  .CreateDatabase(caminho, true, &erro);
                                                          EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
                                                          return feita;
                                                      }},
                                           SFazEscola{"escola vazia",
                                                      [](const QString& caminho) {
                                                          QString erro;
                                                          return CEscolaInicial::CriaVazia(caminho, &erro) ==
                                                                 CEscolaInicial::EResultado::Criada;
                                                      }}),
                         NomeCaso());
