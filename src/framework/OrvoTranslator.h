#pragma once

#include <QTranslator>

class QCoreApplication;

// Qt's own texts in Portuguese: the pt_PT catalogue of Qt, and on top of it the standard buttons
// that catalogue leaves in English on Qt 6.4 (context "QPlatformTheme").
class COrvoTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Installs Qt's pt_PT catalogue (when found) and this translator on the application.
    static void Instala(QCoreApplication* app);
};
