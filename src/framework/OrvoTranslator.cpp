#include "framework/OrvoTranslator.h"

#include "platform/TrcLogger.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

QString COrvoTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText)
        return QString();
    // Texts that Qt's Portuguese catalogue leaves in English or misspells.
    static const struct {
        const char* contexto;
        const char* en;
        const char* pt;
    } textos[] = {
        {"QPlatformTheme", "&Yes", "&Sim"},
        {"QPlatformTheme", "&No", "&Não"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QPlatformTheme", "Apply", "Aplicar"},
        {"QPlatformTheme", "Close", "Fechar"},
        {"QFileDialog", "Look in:", "Procurar em:"},
        {"QFileDialog", "Choose", "Escolher"},
        {"QFileDialog", "&Choose", "&Escolher"},
        {"QFileSystemModel", "Computer", "Computador"},
        {"QFileDialog", "Date Modified", "Data de Modificação"},
        {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
    };
    for (const auto& t : textos)
        if (std::strcmp(context, t.contexto) == 0 && std::strcmp(sourceText, t.en) == 0)
            return QString::fromUtf8(t.pt);
    return QString();
}

void COrvoTranslator::Instala(QCoreApplication* app) {
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qt_pt_PT"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        CTrcLogger::Log(2, "COrvoTranslator::Instala(): qt_pt_PT.qm not found");
    // Installed last, so it is asked first.
    QCoreApplication::installTranslator(new COrvoTranslator(app));
}
