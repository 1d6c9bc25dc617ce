#include "db/ADOException.h"
#include "optim/search/OrvoBatch.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/RelatorioEpoca.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <memory>

namespace {

// Every text is shown once per run of the program: a batch loads its term again for every run
// and its report reads the new terms, which hold the same stored rows, so the same problem
// would otherwise be printed several times.
class CMensagensUmaVez : public CMessageHandler {
public:
    CMensagensUmaVez() : m_pSeguinte(CMessageHandler::Current()) {}
    void ShowError(const QString& texto) override {
        if (!m_Mostradas.contains(texto)) {
            m_Mostradas.insert(texto);
            m_pSeguinte->ShowError(texto);
        }
    }
    int Ask(const QString& texto, int botoes) override { return m_pSeguinte->Ask(texto, botoes); }

private:
    std::shared_ptr<CMessageHandler> m_pSeguinte;
    QSet<QString> m_Mostradas;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    CMessageHandler::Install(std::make_shared<CMensagensUmaVez>());

    const QString pastaDados = COrvoSettings::DataFolder();
    if (pastaDados.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(COrvoSettings::NoDataFolderText()));
        return 1;
    }
    const bool multiUtilizador = COrvoSettings::Value(QStringLiteral("MultiUser"), false).toBool();
    // A batch file is recognised before anything opens the command line's file as a database.
    if (args.size() > 1) {
        QElapsedTimer relogioLote;
        relogioLote.start();
        const auto codigo = COrvoBatch::ExecutaLinhaComando(
            args.at(1), pastaDados, multiUtilizador, [&](TabHora* tab, const COrvoBatch& batch) {
                const double segundos = static_cast<double>(relogioLote.nsecsElapsed()) / 1e9;
                std::fputs(qPrintable(CRelatorioEpoca::LinhaBaseDados(tab)), stdout);
                std::printf("Tempo do lote: %.3f s\n", segundos);
                // The batch's store knows the terms of when it opened: the new ones are read
                // through a store of their own.
                TabHora leitura(QString(), pastaDados, multiUtilizador);
                for (int numEpoca : batch.GetEpocasCriadas()) {
                    leitura.AbreEpoca(numEpoca);
                    std::printf("\nÉpoca gravada pelo lote:\n");
                    std::fputs(qPrintable(CRelatorioEpoca::Texto(&leitura)), stdout);
                }
            });
        if (codigo)
            return *codigo;
    }
    // The store opens the command line's database, else the default one of the data folder.
    const QString path = args.size() > 1 ? args.at(1) : QString();

    std::printf("ORVO %d\n", COrvoSettings::MajorVersion);
    try {
        QElapsedTimer relogio;
        relogio.start();
        auto tab = std::make_unique<TabHora>(path, pastaDados, multiUtilizador);
        const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
        std::fputs(qPrintable(CRelatorioEpoca::LinhaBaseDados(tab.get())), stdout);
        std::fputs(qPrintable(CRelatorioEpoca::Texto(tab.get(), segundos)), stdout);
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
