/*
 * Creates the database a school starts from, empty or with demo data, and reports the outcome as
 * created, already there or failed. Both creators follow the same order: refuse a blank path, stop
 * at an occupied name, make the data folder if needed, then write the file. Texts go out through
 * optional pointers.
 */
#include "EscolaInicial.h"

#include "DemoSchool.h"

#include "db/ADOException.h"
#include "db/ADOXCatalog.h"
#include "db/DatabaseSchema.h"
#include "platform/OrvoSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

CEscolaInicial::EResultado FalhaEscolaInicial(QString* erro, const QString& texto) {
    if (erro)
        *erro = texto;
    return CEscolaInicial::EResultado::Erro;
}

// Also fills erro, though nothing failed, so the caller has a message to show.
CEscolaInicial::EResultado JaExisteEscolaInicial(QString* erro, const QString& path) {
    if (erro)
        *erro =
            QStringLiteral("O ficheiro já existe e fica como está: %1").arg(QDir::toNativeSeparators(path));
    return CEscolaInicial::EResultado::JaExiste;
}

} // namespace

QString CEscolaInicial::CaminhoPorOmissao(QString* erro) {
    const QString pasta = COrvoSettings::DataFolder();
    if (pasta.isEmpty()) {
        if (erro)
            *erro = COrvoSettings::NoDataFolderText();
        // The empty path is the failure signal that callers test.
        return QString();
    }
    if (!QDir().mkpath(pasta)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar a pasta de dados: %1")
                        .arg(QDir::toNativeSeparators(pasta));
        return QString();
    }
    return QDir(pasta).filePath(QStringLiteral("Orvo.mdb"));
}

bool CEscolaInicial::CriaPasta(const QString& path, QString* erro) {
    // Only the data folder: any other missing folder (a mistyped path) is not made, and the
    // write refuses it.
    const QString dados = COrvoSettings::DataFolder();
    const QString pasta = QFileInfo(path).absolutePath();
    // Both folders are compared as cleaned absolute paths, so a relative path or one with ".."
    // still matches. Because of the short circuit, mkpath runs only for the data folder, and it
    // also succeeds when the folder already exists.
    if (dados.isEmpty() || QDir::cleanPath(QFileInfo(dados).absoluteFilePath()) != QDir::cleanPath(pasta) ||
        QDir().mkpath(pasta))
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível criar a pasta de dados: %1")
                    .arg(QDir::toNativeSeparators(pasta));
    return false;
}

CEscolaInicial::EResultado CEscolaInicial::CriaVazia(const QString& path, QString* erro, QString* aviso) {
    if (path.trimmed().isEmpty())
        return FalhaEscolaInicial(erro, QStringLiteral("Falta o nome do ficheiro da base de dados."));
    // Tested before CriaPasta, so an occupied name gives JaExiste without touching any folder.
    if (CADOXCatalog::NomeOcupado(path))
        return JaExisteEscolaInicial(erro, path);
    if (!CriaPasta(path, erro))
        return EResultado::Erro;
    try {
        const QString texto = CDatabaseSchema::CreateDatabaseFile(path);
        if (aviso)
            *aviso = texto;
    } catch (const CADOException& e) {
        return FalhaEscolaInicial(erro, QStringLiteral("Não foi possível criar a base de dados %1: %2")
                                            .arg(QDir::toNativeSeparators(path), e.GetErrorMessage()));
    }
    return EResultado::Criada;
}

CEscolaInicial::EResultado CEscolaInicial::CriaDemo(const QString& path, QString* erro, QString* aviso) {
    if (path.trimmed().isEmpty())
        return FalhaEscolaInicial(erro, QStringLiteral("Falta o nome do ficheiro da base de dados."));
    if (CADOXCatalog::NomeOcupado(path))
        return JaExisteEscolaInicial(erro, path);
    if (!CriaPasta(path, erro))
        return EResultado::Erro;
    QString texto;
    // The false leaves the lessons unplaced. The reason is collected in a local string because
    // erro may be null.
    if (!CDemoSchool().CreateDatabase(path, false, &texto, aviso))
        return FalhaEscolaInicial(erro, texto);
    return EResultado::Criada;
}
