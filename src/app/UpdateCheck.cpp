/*
 * Fetches a short version text and reports through the finished signal whether it is newer than
 * the version to compare with. GetWebVersion builds the address, GetFile filters it and starts the
 * request, and OnFinished reads the reply. m_pReply marks the request in progress, so one runs at
 * a time. A call that returns false has sent nothing and leads to no signal of its own.
 */
#include "app/UpdateCheck.h"

#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kMostrar = QStringLiteral("NovaVersao/Mostrar");
const QString kVersao = QStringLiteral("NovaVersao/Versao");

bool IsLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void LogStatus(const char* text) {
    CTrcLogger::Log(1, "COrvoInternetSession::OnStatusCallback: %s\n", text);
}

} // namespace

CUpdateCheck::CUpdateCheck(QObject* parent) : QObject(parent) {}

CUpdateCheck::~CUpdateCheck() {
    // abort() makes the reply emit finished at once; disconnecting first keeps OnFinished from
    // running on an object that is being destroyed.
    if (m_pReply) {
        m_pReply->disconnect(this);
        m_pReply->abort();
    }
}

QString CUpdateCheck::UpdateUrlSetting() {
    return COrvoSettings::Value(QStringLiteral("UpdateUrl")).toString().trimmed();
}

QString CUpdateCheck::VersaoComparacao() {
    const QVariant mostrar = COrvoSettings::UserValue(kMostrar);
    // A setting that was never stored counts as "show"; only a stored false switches the
    // comparison to the kept version.
    if (mostrar.isValid() && !mostrar.toBool()) {
        const QString versao = COrvoSettings::UserValue(kVersao).toString();
        return versao.isEmpty() ? QStringLiteral("0.0.0.0") : versao;
    }
    return QString::fromLatin1(VersionInfo::VersaoActual);
}

void CUpdateCheck::GuardaEscolha(bool mostrarNovamente, const QString& versao) {
    COrvoSettings::SetUserValue(kMostrar, mostrarNovamente);
    COrvoSettings::SetUserValue(kVersao, versao);
}

bool CUpdateCheck::GetWebVersion(const QString& baseUrl) {
    QString base = baseUrl.isEmpty() ? UpdateUrlSetting() : baseUrl;
    if (base.isEmpty())
        return false;
    // Without the slash, a base ending in "orvo" would ask for "orvoversion/Version.txt".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return GetFile(QUrl(base + QStringLiteral("version/Version.txt")));
}

bool CUpdateCheck::GetFile(const QUrl& url) {
    // The path excludes the query, so "a.txt?x=1" passes; the test is case-sensitive, so "A.TXT"
    // does not.
    if (!url.path().endsWith(QLatin1String("txt")))
        return false;
    const bool https = url.scheme() == QLatin1String("https");
    const bool loopback = url.scheme() == QLatin1String("http") && IsLoopback(url.host());
    if (!url.isValid() || (!https && !loopback)) {
        CTrcLogger::Log(3, "File transfer failed!! - %s", "endereço recusado (só HTTPS)");
        return false;
    }
    // Replacing a pending reply would leave the first one out of reach of the destructor and let
    // its end be taken for the second's.
    if (m_pReply)
        return false;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/plain, text/html, text/htm");
    request.setRawHeader("User-Agent", "GetWebFile/1.0");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setMaximumRedirectsAllowed(1);
    request.setTransferTimeout(TimeoutMs);
    LogStatus("Sending request");
    m_pReply = m_Manager.get(request);
    connect(m_pReply, &QNetworkReply::redirected, this, [] { LogStatus("Being redirected"); });
    connect(m_pReply, &QNetworkReply::finished, this, &CUpdateCheck::OnFinished);
    return true;
}

void CUpdateCheck::OnFinished() {
    QNetworkReply* reply = m_pReply;
    // Cleared before any signal goes out, so a slot on finished sees IsRunning() false and may
    // start another check.
    m_pReply = nullptr;
    if (!reply)
        return;
    // The reply is still emitting its own signal here, so it cannot be deleted directly.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means that no response arrived, as when the connection fails, so the network
    // error text is logged.
    if (!status.isValid()) {
        QString erro = reply->errorString();
        if (erro.isEmpty())
            erro = QStringLiteral("Some crazy unknown error");
        CTrcLogger::Log(3, "File transfer failed!! - %s", erro.toUtf8().constData());
        emit finished(false);
        return;
    }
    LogStatus("Response received");
    const int codigo = status.toInt();
    if (codigo == 401) {
        CTrcLogger::Log(2, "Http Status denied");
        emit finished(false);
        return;
    }
    // A redirect that was not followed (another host, or a second one) ends here too.
    if (codigo != 200 || reply->error() != QNetworkReply::NoError) {
        emit finished(false);
        return;
    }
    const QStringList linhas = QString::fromLocal8Bit(reply->readAll()).split(QLatin1Char('\n'));
    const QString primeira = linhas.value(0);
    int numeros[4] = {0, 0, 0, 0};
    // A first line that does not parse leaves m_Versao as it was, and the comparison below still
    // runs on it. A missing second line gives an empty address.
    if (ParseVersionString(primeira, numeros)) {
        m_Versao.major = numeros[0];
        m_Versao.minor = numeros[1];
        m_Versao.build = numeros[2];
        m_Versao.revision = numeros[3];
        m_Versao.endereco = linhas.value(1).trimmed();
    }
    emit finished(m_Versao.IsNewerThan(VersaoComparacao()));
}
