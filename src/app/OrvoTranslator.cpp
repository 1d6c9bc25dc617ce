/*
 * Gives Qt Portuguese button texts for the QPlatformTheme context and installs itself over Qt's
 * own pt_PT catalogue. A null string sends Qt on to the translator installed before, so texts
 * missing from the small table can still come from that catalogue.
 */
#include "app/OrvoTranslator.h"

#include "platform/TrcLogger.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

QString COrvoTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText || std::strcmp(context, "QPlatformTheme") != 0)
        return QString();
    static const struct {
        const char* en;
        const char* pt;
    } botoes[] = {
        {"&Yes", "&Sim"}, {"&No", "&Não"}, {"Cancel", "Cancelar"}, {"Apply", "Aplicar"}, {"Close", "Fechar"},
    };
    // The match is exact, mnemonic included: "&Yes" gives "&Sim", but "Yes" finds nothing here.
    for (const auto& b : botoes)
        if (std::strcmp(sourceText, b.en) == 0)
            return QString::fromUtf8(b.pt);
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
