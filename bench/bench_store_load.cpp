// Opening a school's database and building its term's model: the demo school in its three
// sizes, each loaded several times; prints the fastest and the median time.
#include "DemoSchool.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir pasta;
    for (const auto& e : CDemoSchool::Sizes) {
        // Each size is created twice, with its lessons unplaced and placed, and the 0 or 1 at the
        // end of the name keeps the two files apart.
        for (const bool colocada : {false, true}) {
            const QString path = pasta.filePath(
                QStringLiteral("%1%2.mdb").arg(QString::fromLatin1(e.name)).arg(colocada ? 1 : 0));
            QString erro;
            if (!CDemoSchool(e.size).CreateDatabase(path, colocada, &erro)) {
                std::fprintf(stderr, "%s\n", qPrintable(erro));
                return 1;
            }
            std::vector<double> tempos;
            for (int i = 0; i < repeticoes; ++i) {
                QElapsedTimer relogio;
                relogio.start();
                // The constructor is all the work measured. The model is destroyed at the end of
                // each pass, after the clock has been read, so closing is not counted and the next
                // pass opens the file again.
                TabHora tab(path, pasta.path());
                tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
            }
            // Sorting puts the fastest time first and the median at size / 2, index 2 of 5.
            std::sort(tempos.begin(), tempos.end());
            std::printf("%-7s %-9s carga e construção: mínimo %8.2f ms, mediana %8.2f ms\n", e.name,
                        colocada ? "colocada" : "vazia", tempos.front(), tempos[tempos.size() / 2]);
        }
    }
    return 0;
}
