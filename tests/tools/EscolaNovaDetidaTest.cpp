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

// SQLite's default file layer with its opens of one database file watched: after each such open,
// the hook is told the open's flags.
class CCamadaVigiada {
public:
    CCamadaVigiada(const QString& caminho, std::function<void(int flags)> depois)
        : m_Caminho(caminho), m_Depois(std::move(depois)) {
        m_pBase = sqlite3_vfs_find(nullptr);
        m_Vfs = *m_pBase;
        m_Vfs.zName = "camada_vigiada";
        m_Vfs.pNext = nullptr;
        m_Vfs.xOpen = Abre;
        s_pActual = this;
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    ~CCamadaVigiada() {
        sqlite3_vfs_unregister(&m_Vfs);
        sqlite3_vfs_register(m_pBase, 1);
        s_pActual = nullptr;
    }
    CCamadaVigiada(const CCamadaVigiada&) = delete;
    CCamadaVigiada& operator=(const CCamadaVigiada&) = delete;

private:
    static int Abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* ficheiro, int flags, int* saida) {
        CCamadaVigiada& v = *s_pActual;
        const int codigo = v.m_pBase->xOpen(v.m_pBase, nome, ficheiro, flags, saida);
        if (codigo == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && nome &&
            QFileInfo(QFile::decodeName(nome)) == QFileInfo(v.m_Caminho))
            v.m_Depois(flags);
        return codigo;
    }

    static inline CCamadaVigiada* s_pActual = nullptr;
    QString m_Caminho;
    std::function<void(int flags)> m_Depois;
    sqlite3_vfs* m_pBase = nullptr;
    sqlite3_vfs m_Vfs{};
};

// At each open of the database file for writing (not the open that creates it), what another
// program finds of the hold.
class CAberturasVigiadas {
public:
    explicit CAberturasVigiadas(const QString& caminho)
        : m_Camada(caminho, [this, caminho](int flags) {
              if ((flags & SQLITE_OPEN_READWRITE) && !(flags & SQLITE_OPEN_CREATE))
                  m_Vistas.push_back(COutroDetentor(caminho).Estado());
          }) {}

    const std::vector<std::optional<CPosseEscrita::EEstado>>& Vistas() const { return m_Vistas; }

private:
    std::vector<std::optional<CPosseEscrita::EEstado>> m_Vistas;
    CCamadaVigiada m_Camada;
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

namespace {

// At the open that creates the database file, another ORVO takes the new file's hold, before its
// maker takes it.
class CCriacaoTomada {
public:
    explicit CCriacaoTomada(const QString& caminho)
        : m_Camada(caminho, [this, caminho](int flags) {
              if ((flags & SQLITE_OPEN_CREATE) && !m_Outro)
                  m_Outro.emplace(caminho);
          }) {}

    const std::optional<COutroDetentor>& Outro() const { return m_Outro; }

private:
    std::optional<COutroDetentor> m_Outro;
    CCamadaVigiada m_Camada;
};

} // namespace

// Another ORVO that opens the new empty school before its maker holds it keeps it: the maker
// writes nothing into it, takes none of its files away, and says why.
TEST(EscolaNovaDetida, AnEmptySchoolHeldByAnotherBeforeItsMakerIsLeftToIt) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("Escola.mdb"));
    QString erro;
    CEscolaInicial::EResultado resultado;
    {
        const CCriacaoTomada tomada(caminho);
        resultado = CEscolaInicial::CriaVazia(caminho, &erro);
        ASSERT_TRUE(tomada.Outro().has_value()) << "the file was never created";
        EXPECT_EQ(tomada.Outro()->Estado(), CPosseEscrita::EEstado::Tomada);
        EXPECT_TRUE(QFileInfo::exists(caminho));
    }
    EXPECT_EQ(resultado, CEscolaInicial::EResultado::Erro);
    EXPECT_TRUE(erro.endsWith(QStringLiteral(": outro programa abriu-a entretanto."))) << erro.toStdString();
}
