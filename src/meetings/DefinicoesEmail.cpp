/*
 * Loads, stores and checks the mail server settings and builds the server's URL from them. Le and
 * Grava share the same keys and the same words for the kind of security. Neither checks the
 * values, so Valida has to accept them before Url is used. Valida and Url each trim the server
 * name themselves, because it is stored as typed.
 */
#include "meetings/DefinicoesEmail.h"

#include "meetings/MensagemEmail.h"
#include "platform/OrvoSettings.h"

#include <QRegularExpression>

namespace {

QString Chave(const char* nome) {
    return QStringLiteral("Email/") + QLatin1String(nome);
}

// Indexed by ESeguranca, so the order must follow the enum's values. These words are what the
// settings store: changing one makes Le miss the choices already saved.
const char* kSeguranca[] = {"STARTTLS", "TLS", "Nenhuma"};

} // namespace

CDefinicoesEmail CDefinicoesEmail::Le() {
    CDefinicoesEmail d;
    d.servidor = COrvoSettings::UserValue(Chave("Servidor")).toString();
    const QString seguranca = COrvoSettings::UserValue(Chave("Seguranca")).toString();
    // Text that matches none of the words, or no text, leaves the default StartTls, so an unknown
    // value never turns into plain SMTP.
    for (int i = 0; i < 3; ++i) {
        if (seguranca.compare(QLatin1String(kSeguranca[i]), Qt::CaseInsensitive) == 0)
            d.seguranca = static_cast<ESeguranca>(i);
    }
    // Read after the security, since the default port depends on it: a saved "TLS" with no saved
    // port gives 465. Text that is no number becomes 0, which Valida refuses.
    d.porta = COrvoSettings::UserValue(Chave("Porta"), PortaOmissao(d.seguranca)).toInt();
    d.utilizador = COrvoSettings::UserValue(Chave("Utilizador")).toString();
    d.remetente = COrvoSettings::UserValue(Chave("Remetente")).toString();
    return d;
}

void CDefinicoesEmail::Grava() const {
    COrvoSettings::SetUserValue(Chave("Servidor"), servidor);
    COrvoSettings::SetUserValue(Chave("Porta"), porta);
    COrvoSettings::SetUserValue(Chave("Seguranca"), QString::fromLatin1(kSeguranca[seguranca]));
    COrvoSettings::SetUserValue(Chave("Utilizador"), utilizador);
    COrvoSettings::SetUserValue(Chave("Remetente"), remetente);
}

int CDefinicoesEmail::PortaOmissao(ESeguranca seguranca) {
    switch (seguranca) {
    case Tls:
        return 465;
    case Nenhuma:
        return 25;
    case StartTls:
        break;
    }
    return 587;
}

bool CDefinicoesEmail::IsLocal(const QString& servidor) {
    const QString nome = servidor.trimmed();
    if (nome.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (nome == QLatin1String("::1"))
        return true;
    static const QRegularExpression ipv4(QStringLiteral("^127\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = ipv4.match(nome);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 3; ++i) {
        if (m.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

bool CDefinicoesEmail::Valida(QString& erro) const {
    // A host name or an address, nothing that could change the URL.
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    const QString nome = servidor.trimmed();
    // The pattern needs at least one character, so an empty or blank server name is refused here
    // too. The checks stop at the first failure, and erro holds that one reason.
    if (!forma.match(nome).hasMatch()) {
        erro = QStringLiteral("Servidor de email inválido.");
        return false;
    }
    if (porta < 1 || porta > 65535) {
        erro = QStringLiteral("Porta do servidor de email inválida.");
        return false;
    }
    if (!CMensagemEmail::EnderecoValido(remetente.trimmed())) {
        erro = QStringLiteral("Endereço do remetente inválido.");
        return false;
    }
    // Compares the trimmed name, the same one that Url puts in the address.
    if (seguranca == Nenhuma && !IsLocal(nome)) {
        erro = QStringLiteral("Sem TLS só é possível enviar para um servidor neste computador.");
        return false;
    }
    return true;
}

QString CDefinicoesEmail::Url() const {
    QString host = servidor.trimmed();
    // An IPv6 address goes between brackets in a URL.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3")
        .arg(seguranca == Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
        .arg(porta);
}
