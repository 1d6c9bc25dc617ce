// The report lists and the statistics computed on the demo school in its three sizes, every lesson
// placed and every rule weight on: for each list the fastest and the median time of building it,
// and its number of lines.
#include "DemoSchool.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/AulasSSalaView.h"
#include "reports/CDocAtribListView.h"
#include "reports/CSalasVaziasView.h"
#include "reports/CreditosView.h"
#include "reports/DiscSProfView.h"
#include "reports/EstatisticasEpoca.h"
#include "reports/HorIncView.h"
#include "reports/PAtribView.h"
#include "reports/RestricaoView.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is no number gives 0 from atoi and is raised to 1, so every list is built at least
    // once and tempos is never empty when its front and middle are read.
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir pasta;
    for (const auto& e : CDemoSchool::Sizes) {
        const QString path = pasta.filePath(QStringLiteral("%1.mdb").arg(QString::fromLatin1(e.name)));
        QString erro;
        // The file lies in the temporary folder and goes with it when pasta is destroyed. It has
        // to exist before TabHora opens the same path below; a failure in one size ends the whole
        // run with exit code 1.
        if (!CDemoSchool(e.size).CreateDatabase(path, true, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        TabHora tab(path, pasta.path());
        // One model serves all the lists of a size, so the weights are set once, before the first
        // measurement.
        for (int peso = 0; peso < ParamOptimizacao::NumPesos; ++peso)
            tab.GetParametros().SetPeso(peso, 1);
        // Each entry pairs a printed label with a closure that builds its list anew and returns a
        // line count. The closures hold tab by reference, so the table lives inside the same loop
        // pass as the model.
        const std::vector<std::pair<const char*, std::function<int()>>> listas{
            {"Restrições Violadas", [&] { return RestricaoView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Aulas por Atribuir", [&] { return PAtribView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Aulas sem Sala", [&] { return AulasSSalaView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Horários Incompletos", [&] { return HorIncView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Lista de Créditos", [&] { return CreditosView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Disciplinas sem Professor", [&] { return DiscSProfView::Constroi(&tab).NumLinhasExibidas(); }},
            {"Salas Vazias", [&] { return CSalasVaziasView::Constroi(&tab, 1, 1, 2).NumLinhasExibidas(); }},
            {"Docentes Atribuidos",
             [&] {
                 return CDocAtribListView::Constroi(&tab, tab.GetSolucao()->GetProfessores(), QString())
                     .NumLinhasExibidas();
             }},
            {"Estatísticas",
             [&] {
                 // Fresh figures on each call keep the counts of one repetition out of the next;
                 // the number reported is the count of turmas.registos.
                 EstatisticasEpoca figuras;
                 figuras.Conta(&tab);
                 return figuras.turmas.registos;
             }},
        };
        for (const auto& [nome, constroi] : listas) {
            std::vector<double> tempos;
            int linhas = 0;
            for (int i = 0; i < repeticoes; ++i) {
                QElapsedTimer relogio;
                relogio.start();
                // The time covers the building and the counting of lines; linhas keeps the count
                // of the last repetition.
                linhas = constroi();
                tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
            }
            std::sort(tempos.begin(), tempos.end());
            // After sorting, 5 runs give index 2, the true middle; 4 runs also give index 2, the
            // slower of the two middle times.
            std::printf("%-7s %-27s %6d linhas: mínimo %9.2f ms, mediana %9.2f ms\n", e.name, nome, linhas,
                        tempos.front(), tempos[tempos.size() / 2]);
        }
    }
    return 0;
}
