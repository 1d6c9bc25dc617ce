#include "app/Orvo32App.h"
#include "app/OrvoApplication.h"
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
#include <cstdlib>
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

// Whether a window can be shown: a display, or a platform plugin named on purpose.
bool TemEcra() {
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = std::getenv(nome);
        if (valor && *valor)
            return true;
    }
    return false;
}

// Without a window: a batch file is run, a database (or the default one) is reported.
int SemJanela(int argc, char** argv, const QString& linhaComando) {
    QCoreApplication app(argc, argv);
    CMessageHandler::Install(std::make_shared<CMensagensUmaVez>());

    const QString pastaDados = COrvoSettings::DataFolder();
    if (pastaDados.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(COrvoSettings::NoDataFolderText()));
        return 1;
    }
    const bool multiUtilizador = COrvoSettings::Value(QStringLiteral("MultiUser"), false).toBool();
    // A batch file is recognised before anything opens the command line's file as a database.
    if (!linhaComando.isEmpty()) {
        QElapsedTimer relogioLote;
        relogioLote.start();
        const auto codigo = COrvoBatch::ExecutaLinhaComando(
            linhaComando, pastaDados, multiUtilizador, [&](TabHora* tab, const COrvoBatch& batch) {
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
    const QString path = linhaComando;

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

} // namespace

// orvo [database | batch file]: the window on the database (the default one without an
// argument); a batch file runs without a window, another file is refused.
// orvo --headless [database]: the report of the database's open term, as without a display.
int main(int argc, char** argv) {
    bool semJanela = false;
    QString linhaComando;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--headless"))
            semJanela = true;
        else if (linhaComando.isEmpty())
            linhaComando = arg;
    }
    // A batch file runs, and a file that is neither a batch file nor a database is refused,
    // without a window.
    const auto tipo = COrvoBatch::ClassificaFicheiro(linhaComando);
    const bool janela =
        tipo == COrvoBatch::ETipoFicheiro::Nenhum || tipo == COrvoBatch::ETipoFicheiro::BaseDados;
    if (semJanela || !TemEcra() || !janela)
        return SemJanela(argc, argv, linhaComando);
    COrvoApplication app(argc, argv);
    return COrvo32App::Executa(linhaComando);
}
