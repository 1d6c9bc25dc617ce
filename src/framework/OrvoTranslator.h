#pragma once

#include <QTranslator>

#include <memory>

class QCoreApplication;

// Qt's own texts in European Portuguese. Qt ships a pt_PT catalogue that covers little of Qt
// 6 (the print dialogs and print preview are missing) and a full Brazilian one. The application
// installs three layers, asked from the top: this translator's own table (standard buttons and
// texts the pt_PT catalogue leaves in English or misspells), Qt's pt_PT catalogue, and beneath
// them the Brazilian catalogue, whose answers this translator gives with the European words
// where the two differ ("Ficheiro", not "Arquivo").
class COrvoTranslator : public QTranslator {
    Q_OBJECT
public:
    // The table's layer.
    explicit COrvoTranslator(QObject* parent = nullptr);
    ~COrvoTranslator() override;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The Brazilian layer: the Qt base catalogue pt_BR from that folder; null when not found.
    static std::unique_ptr<COrvoTranslator> Brasileiro(const QString& pasta, QObject* parent = nullptr);
    // A Brazilian text in European Portuguese.
    static QString Europeu(QString texto);

    // Installs the three layers on the application (a catalogue not found is left out).
    static void Instala(QCoreApplication* app);

private:
    std::unique_ptr<QTranslator> m_pBrasil;
};
