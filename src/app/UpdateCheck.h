#pragma once

#include "framework/VersionInfo.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

// The check for a newer version at start-up: one GET of "<UpdateUrl>version/Version.txt", whose
// first line is the current version and whose second line is its download address. It runs
// beside start-up and never blocks it; every failure goes to the trace log only.
//
// Only HTTPS is asked (plain HTTP to the loopback host is allowed, for tests); a redirect is
// followed once and only to the same scheme, host and port; a transfer that stalls for 30 s is
// dropped.
class CUpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 30000;

    explicit CUpdateCheck(QObject* parent = nullptr);
    ~CUpdateCheck() override;

    // The "UpdateUrl" setting; empty by default (no check).
    static QString UpdateUrlSetting();
    // Starts the check under the base address (the setting when none is given). False when no
    // request was made.
    bool GetWebVersion(const QString& baseUrl);
    // Starts the GET of one file. False, with nothing sent, when the path does not end in "txt"
    // or the address is neither HTTPS nor loopback HTTP.
    bool GetFile(const QUrl& url);
    bool IsRunning() const { return m_pReply != nullptr; }

    // The version read (0.0.0.0 until a reply gave one).
    const VersionInfo& GetVersion() const { return m_Versao; }

    // The version the server's is compared with: the running one, or the one the user asked
    // not to be told about again ("0.0.0.0" when that choice was kept without a version).
    static QString VersaoComparacao();
    // Keeps the notice's show-again choice for that version (user settings).
    static void GuardaEscolha(bool mostrarNovamente, const QString& versao);

signals:
    // The reply has been read (or the check failed); newer tells whether a notice is due.
    void finished(bool newer);

private:
    void OnFinished();

    QNetworkAccessManager m_Manager;
    QPointer<QNetworkReply> m_pReply;
    VersionInfo m_Versao;
};
