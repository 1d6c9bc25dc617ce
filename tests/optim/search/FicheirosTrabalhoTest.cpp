// The files a run writes beside the database under names of its own (the annealing's statistics,
// "Distancias.dat") are never a database and never written through a link: whatever sits under
// such a name (a link to another school's database, a link that leads nowhere, another database,
// one another program holds open) is left whole and the user is told; a plain file is written.
#include "optim/search/DistanciasSolucoes.h"
#include "optim/search/RecozimentoCurto.h"

#include "store/StoreFixture.h"
#include "support/NomeCaso.h"
#include "support/OutroPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

enum class EAlvo { FicheiroSimples, LigacaoOutraBase, LigacaoPendente, OutraBase, BaseAbertaNoutro };

struct SCaso {
    const char* nome;
    const char* ficheiro; // the run's name
    EAlvo alvo;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

// The other school as any program reads it: its classes and its integrity.
QString LeEscola(const QString& caminho) {
    sqlite3* db = nullptr;
    QString lido = QStringLiteral("não abre");
    if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        lido.clear();
        for (const char* sql : {"SELECT group_concat(Titulo) FROM Turmas", "PRAGMA integrity_check"}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                lido += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                        QLatin1Char(' ');
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return lido.trimmed();
}

class FicheirosTrabalho : public StoreFixture, public ::testing::WithParamInterface<SCaso> {
protected:
    // Writes the run's files into the folder: the annealing writes all four statistics files.
    void Corre(TabHora* tab) {
        if (QLatin1String(GetParam().ficheiro) == QLatin1String("Distancias.dat")) {
            CDistanciasSolucoes distancias(tab, {1}, false);
            distancias.SetPasta(pasta.path());
            distancias.Calcula();
            return;
        }
        CorreRecozimentoCurto(tab, pasta.path());
    }

    QTemporaryDir pasta;
    QTemporaryDir outraPasta;
};

} // namespace

TEST_P(FicheirosTrabalho, LeavesWhatIsNotItsOwnWholeAndSaysSo) {
    const SCaso& caso = GetParam();
    std::unique_ptr<TabHora> tab = Abre();
    const QString caminho = QDir(pasta.path()).filePath(QLatin1String(caso.ficheiro));
    const QString escola = QDir(outraPasta.path()).filePath(QStringLiteral("escola.mdb"));
    std::unique_ptr<COutroPrograma> outro;
    QString esperado;
    switch (caso.alvo) {
    case EAlvo::FicheiroSimples: {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uma execução anterior\r\n");
        break;
    }
    case EAlvo::LigacaoOutraBase:
    case EAlvo::LigacaoPendente:
        if (caso.alvo == EAlvo::LigacaoOutraBase)
            school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {escola});
        std::filesystem::create_symlink(escola.toStdString(), caminho.toStdString());
        esperado = QLatin1Char('"') + caminho +
                   QStringLiteral("\" é uma ligação simbólica: não foi aberto nem alterado.");
        break;
    case EAlvo::OutraBase:
    case EAlvo::BaseAbertaNoutro:
        school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {caminho});
        if (caso.alvo == EAlvo::BaseAbertaNoutro) {
            outro = std::make_unique<COutroPrograma>(
                caminho,
                "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE Turmas SET Titulo='Outro'");
            ASSERT_TRUE(outro->Pronto());
        }
        esperado = QLatin1Char('"') + caminho +
                   QStringLiteral("\" é um ficheiro de uma base de dados: não foi aberto nem alterado.");
        break;
    }
    const QString real = caso.alvo == EAlvo::LigacaoOutraBase ? escola : caminho;
    const QString antes =
        caso.alvo == EAlvo::FicheiroSimples || caso.alvo == EAlvo::LigacaoPendente
            ? QString()
            : (caso.alvo == EAlvo::BaseAbertaNoutro ? QStringLiteral("Outro ok") : LeEscola(real));

    Corre(tab.get());

    QStringList caixas;
    for (const QString& e : recorder->Erros())
        if (e.contains(QLatin1String(caso.ficheiro)))
            caixas << e.trimmed();
    EXPECT_EQ(caixas, esperado.isEmpty() ? QStringList() : QStringList{esperado});
    if (outro)
        outro->Fecha();
    switch (caso.alvo) {
    case EAlvo::FicheiroSimples: {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("uma execução anterior")) << "the run's own file is written anew";
        break;
    }
    case EAlvo::LigacaoPendente:
        EXPECT_FALSE(QFileInfo::exists(escola)) << "nothing made where the link leads";
        break;
    default:
        EXPECT_EQ(LeEscola(real), antes);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ficheiros, FicheirosTrabalho, ::testing::ValuesIn([] {
                             std::vector<SCaso> casos;
                             static const std::pair<EAlvo, const char*> alvos[] = {
                                 {EAlvo::FicheiroSimples, "ficheiro simples"},
                                 {EAlvo::LigacaoOutraBase, "ligacao a outra base"},
                                 {EAlvo::LigacaoPendente, "ligacao pendente"},
                                 {EAlvo::OutraBase, "outra base"},
                                 {EAlvo::BaseAbertaNoutro, "base aberta noutro programa"},
                             };
                             static std::vector<std::string> nomes;
                             nomes.reserve(25);
                             for (const char* ficheiro : {"Var.dat", "T1_000.dat", "FValues_T1_000.dat",
                                                          "HashValueInit.dat", "Distancias.dat"})
                                 for (const auto& [alvo, texto] : alvos) {
                                     nomes.push_back(std::string(ficheiro) + " " + texto);
                                     casos.push_back({nomes.back().c_str(), ficheiro, alvo});
                                 }
                             return casos;
                         }()),
                         NomeCaso());
