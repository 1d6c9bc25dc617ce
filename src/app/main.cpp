#include "DemoSchool.h"
#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/OrvoBatch.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// Whether the school database holds at least one term.
bool TemEpocas(const QString& path) {
    CADODatabase db;
    db.Open(path);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Epocas"), CADORecordset::openQuery);
    long n = 0;
    rs.GetFieldValueLong(QStringLiteral("N"), n);
    return n > 0;
}

// Makes the demo school at the path when there is no file, or fills an existing file that holds
// no term yet. False (with the reason printed) when that fails.
bool PreparaEscola(const QString& path) {
    const CDemoSchool escola;
    if (!QFileInfo::exists(path)) {
        QString erro;
        if (!escola.CreateDatabase(path, false, &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return false;
        }
        std::printf("Escola de demonstração criada: %s\n", qPrintable(QDir::toNativeSeparators(path)));
        return true;
    }
    if (!TemEpocas(path)) {
        CADODatabase db;
        db.Open(path);
        escola.Write(&db, false);
        std::printf("Escola de demonstração escrita em: %s\n", qPrintable(QDir::toNativeSeparators(path)));
    }
    return true;
}

void Relatorio(TabHora& tab, double segundos) {
    const TEpoca* epoca = tab.GetEpoca();
    CSolucaoHorario* sol = tab.GetSolucao();
    if (!epoca || !sol) {
        std::printf("Nenhuma época aberta.\n");
        return;
    }
    std::printf("Época: %s (%d), %d dias x %d horas\n", qPrintable(epoca->GetSigla()), epoca->GetNumEpoca(),
                epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
    int atribuicoes = 0;
    long colocados = 0;
    long porColocar = 0;
    for (const TurmaHorario* turma : sol->GetTurmas()) {
        for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
            ++atribuicoes;
            colocados += disc->GetTemposColocados();
            porColocar += disc->GetTemposPorColocar();
        }
    }
    std::printf("Turmas: %zu  Docentes: %zu  Salas: %zu  Atribuições: %d\n", sol->GetTurmas().size(),
                sol->GetProfessores().size(), sol->GetSalas().size(), atribuicoes);
    std::printf("Módulos: %zu móveis, %zu fixos, %zu impossíveis\n", sol->GetModulos().size(),
                sol->GetModulosFixos().size(), sol->GetModulosImpossiveis().size());
    std::printf("Tempos lectivos: %ld colocados, %ld por colocar\n", colocados, porColocar);

    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double total = CalculaCustoSolucao(sol, nullptr, custos);
    std::printf("Custo por critério:\n");
    for (int c = 0; c < CriterioCusto::NumCriterios; ++c) {
        std::printf("  %-24s %10.2f\n", CriterioCusto::GetNome(c),
                    custos[static_cast<size_t>(CriterioCusto::IndiceSolucao(c))]);
    }
    std::printf("Custo total: %.2f\n", total);
    if (segundos >= 0)
        std::printf("Carga e construção: %.3f s\n", segundos);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    const QString pastaDados = COrvoSettings::DataFolder();
    const bool multiUtilizador = COrvoSettings::Value(QStringLiteral("MultiUser"), false).toBool();
    // A batch file is recognised before anything opens the command line's file as a database.
    if (args.size() > 1) {
        QElapsedTimer relogioLote;
        relogioLote.start();
        const auto codigo = COrvoBatch::ExecutaLinhaComando(
            args.at(1), pastaDados, multiUtilizador, [&](TabHora* tab, const COrvoBatch& batch) {
                const double segundos = static_cast<double>(relogioLote.nsecsElapsed()) / 1e9;
                std::printf("Base de dados: %s\n",
                            qPrintable(QDir::toNativeSeparators(
                                QDir(tab->GetPastaBD()).filePath(tab->GetNomeFicheiroBD()))));
                std::printf("Tempo do lote: %.3f s\n", segundos);
                // The batch's store knows the terms of when it opened: the new ones are read
                // through a store of their own.
                TabHora leitura(QString(), pastaDados, multiUtilizador);
                for (int numEpoca : batch.GetEpocasCriadas()) {
                    leitura.AbreEpoca(numEpoca);
                    std::printf("\nÉpoca gravada pelo lote:\n");
                    Relatorio(leitura, -1.0);
                }
            });
        if (codigo)
            return *codigo;
    }
    QString path;
    if (args.size() > 1) {
        path = args.at(1);
    } else {
        QDir().mkpath(pastaDados);
        path = QDir(pastaDados).filePath(QStringLiteral("Orvo.mdb"));
    }

    std::printf("ORVO %d\n", COrvoSettings::MajorVersion);
    try {
        if (!PreparaEscola(path))
            return 1;
        QElapsedTimer relogio;
        relogio.start();
        auto tab = std::make_unique<TabHora>(path, pastaDados, multiUtilizador);
        const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
        std::printf("Base de dados: %s\n", qPrintable(QDir::toNativeSeparators(
                                               QDir(tab->GetPastaBD()).filePath(tab->GetNomeFicheiroBD()))));
        Relatorio(*tab, segundos);
    } catch (const CUserException&) {
        std::fprintf(stderr, "A base de dados não foi aberta.\n");
        return 1;
    } catch (const CADOException& e) {
        std::fprintf(stderr, "Erro na base de dados: %s\n", qPrintable(e.GetErrorMessage()));
        CTrcLogger::Log(3, "main(): %s", qPrintable(e.GetErrorMessage()));
        return 1;
    }
    return 0;
}
