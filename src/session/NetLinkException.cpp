#include "session/NetLinkException.h"

CNetLinkException::CNetLinkException(NetLinkCode code) : text(FixedText(code)), code(code) {}

CNetLinkException::CNetLinkException(NetLinkCode code, const QString& detail) : code(code) {
    // An empty detail adds no empty line to the box the user sees.
    text = detail.isEmpty() ? FixedText(code) : QStringLiteral("%1\n%2").arg(FixedText(code), detail);
}

// Out of line so that the class's vtable and type information live in the library.
CNetLinkException::~CNetLinkException() = default;

QString CNetLinkException::FixedText(NetLinkCode code) {
    switch (code) {
    case NetLinkConfig:
        return QStringLiteral("Erro na leitura da configuração da rede.");
    case NetLinkConnect:
        return QStringLiteral("Impossível ligar ao servidor.");
    case NetLinkUserExists:
        return QStringLiteral("Utilizador já registado.");
    case NetLinkNoConnection:
        return QStringLiteral("Ligação ao servidor perdida.");
    case NetLinkVersion:
        return QStringLiteral("Versão incompatível com o servidor.");
    }
    return QStringLiteral("Erro desconhecido na ligação ao servidor.");
}
