// The write of a whole solution into its term ("Época > Gravar", a run's "Sim") as a run leaves it:
// every cell of every class, teacher and room timetable marked as written back, a few of them
// really changed (ten classes' cells) or all of them (a preference on every class cell). The demo
// school in its three sizes, each save on a fresh copy of the file, with no other program on the
// file and after another program has committed (every cell it writes is then compared with the
// database); prints the fastest and the median time.
#include "DemoSchool.h"
#include "model/Dia.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every cell of the grid marked, as a run that wrote it back leaves it.
void MarcaTudo(TemHorario* horario) {
    GrelhaSemanal* grelha = horario->GetGrelha();
    for (int d = 1; d <= grelha->GetNumDias(); ++d)
        for (int h = 1; h <= horario->GetNumHoras(); ++h)
            grelha->GetDia(d).SetAlterado(h);
    grelha->SetAlterado();
}

// Another program's commit, on a row the save does not write.
void OutroPrograma(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "UPDATE Definicoes SET EpocaInicio=EpocaInicio", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir pasta;
    for (const auto& e : CDemoSchool::Sizes) {
        const QString origem = pasta.filePath(QStringLiteral("%1.mdb").arg(QString::fromLatin1(e.name)));
        QString erro;
        if (!CDemoSchool(e.size).CreateDatabase(origem, true, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        struct SCaso {
            bool outro;
            bool todas;
            const char* nome;
        };
        for (const SCaso& caso :
             {SCaso{false, false, "poucas, sem outro programa"},
              SCaso{true, false, "poucas, depois de outro"}, SCaso{true, true, "todas, depois de outro"}}) {
            std::vector<double> tempos;
            for (int i = 0; i < repeticoes; ++i) {
                const QString path = pasta.filePath(QStringLiteral("copia.mdb"));
                QFile::remove(path);
                QFile::copy(origem, path);
                TabHora tab(path, pasta.path());
                CSolucaoHorario* solucao = tab.GetSolucao();
                int alteradas = 0;
                for (TurmaHorario* t : solucao->GetTurmas()) {
                    MarcaTudo(t);
                    // A preference on the last hour of day 1 of ten classes, or on every cell.
                    if (caso.todas) {
                        for (int d = 1; d <= t->GetNumDias(); ++d)
                            for (int h = 1; h <= t->GetNumHoras(); ++h)
                                t->SetEscolha(d, h, 1);
                    } else if (alteradas++ < 10) {
                        t->SetEscolha(1, t->GetNumHoras(), 1);
                    }
                }
                for (ProfessorHorario* p : solucao->GetProfessores())
                    MarcaTudo(p);
                for (SalaHorario* s : solucao->GetSalas())
                    MarcaTudo(s);
                if (caso.outro)
                    OutroPrograma(path);
                QElapsedTimer relogio;
                relogio.start();
                const bool gravada = tab.GravaSolucaoEpoca(tab.GetEpoca()->GetNumEpoca());
                tempos.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
                if (!gravada) {
                    std::fprintf(stderr, "%s: gravação recusada\n", e.name);
                    return 1;
                }
            }
            std::sort(tempos.begin(), tempos.end());
            std::printf("%-7s %-28s gravação da época: mínimo %8.2f ms, mediana %8.2f ms\n", e.name,
                        caso.nome, tempos.front(), tempos[tempos.size() / 2]);
        }
    }
    return 0;
}
