// The database tools on the demo school in its three sizes, lessons placed: reading its term into
// another school's file, copying it into a new file, and the GIAE and SIGE exports. Each is run
// several times; prints the fastest and the median time.
#include "DemoSchool.h"
#include "db/ADODatabase.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers every question Yes; boxes are counted, not shown.
class SempreSim : public CMessageHandler {
public:
    // The count decides the exit code: main returns 1 when it is not zero at the end, so a tool
    // that only reports its failure in a box still fails the benchmark.
    void ShowError(const QString& text) override {
        ++erros;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    int Ask(const QString&, int) override { return IDYES; }
    void ShowBox(const QString&, const QString&, int) override {}
    int AskBox(const QString&, const QString&, int, int) override { return IDYES; }
    void Beep(int) override {}
    int erros = 0;
};

// Times 'corre' alone: 'antes' runs ahead of each repetition, before the clock starts, so its work
// stays out of the figures. 'repeticoes' must be at least 1, since the smallest of an empty list
// is read otherwise.
void Mede(const char* escola, const char* operacao, int repeticoes, const std::function<void()>& antes,
          const std::function<void()>& corre) {
    std::vector<double> tempos;
    for (int i = 0; i < repeticoes; ++i) {
        antes();
        QElapsedTimer relogio;
        relogio.start();
        corre();
        tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    }
    std::sort(tempos.begin(), tempos.end());
    // After the sort the first entry is the fastest. With 5 runs the median is entry 2, the middle
    // one; with 4 it is also entry 2, the slower of the two in the middle.
    std::printf("%-7s %-22s mínimo %8.2f ms, mediana %8.2f ms\n", escola, operacao, tempos.front(),
                tempos[tempos.size() / 2]);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 in atoi, which the lower limit turns into one repetition.
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto guiao = std::make_shared<SempreSim>();
    CMessageHandler::Install(guiao);
    QTemporaryDir pasta;
    for (const auto& e : CDemoSchool::Sizes) {
        const QString nome = QString::fromLatin1(e.name);
        const QString outra = pasta.filePath(nome + QStringLiteral("-outra.mdb"));
        const QString propria = pasta.filePath(nome + QStringLiteral("-propria.mdb"));
        const QString modelo = pasta.filePath(nome + QStringLiteral("-modelo.mdb"));
        QString erro;
        // The model is the small school for each size, as it is only the receiving file; the
        // school that is read has the size under test.
        if (!CDemoSchool(e.size).CreateDatabase(outra, true, &erro) ||
            !CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(modelo, false, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        {
            // Another term name, so that the read does not meet the open term.
            CADODatabase db;
            db.Open(outra);
            db.Execute(QStringLiteral("UPDATE Epocas SET Sigla='Outra escola'"));
        }
        std::unique_ptr<TabHora> leitor;
        Mede(
            e.name, "ler base de dados", repeticoes,
            [&] {
                // The old reader has to let go of the file before it is replaced, and the file has
                // to be removed because QFile::copy does not overwrite. Each repetition thus reads
                // into a fresh receiver.
                leitor.reset();
                QFile::remove(propria);
                QFile::copy(modelo, propria);
                leitor = std::make_unique<TabHora>(propria, pasta.path());
            },
            [&] {
                std::vector<BugData> erros;
                leitor->LeBaseDados(outra, {1}, erros);
            });
        // The reader of the last repetition outlives Mede, so it is dropped here before the school
        // is opened for the copy and the exports.
        leitor.reset();
        TabHora tab(outra, pasta.path());
        const QString copia = pasta.filePath(nome + QStringLiteral("-copia.mdb"));
        Mede(
            e.name, "copiar base de dados", repeticoes, [] {}, [&] { tab.CopiaBaseDados(copia, {1}); });
        const QString exportacao = pasta.filePath(nome + QStringLiteral("-exportacao"));
        QDir().mkpath(exportacao);
        Mede(
            e.name, "exportar GIAE", repeticoes, [] {}, [&] { tab.ExportaGIAE(exportacao); });
        Mede(
            e.name, "exportar SIGE", repeticoes, [] {}, [&] { tab.ExportaSIGE(exportacao); });
    }
    return guiao->erros == 0 ? 0 : 1;
}
