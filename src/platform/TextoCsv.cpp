#include "platform/TextoCsv.h"

#include "platform/FicheiroSaida.h"
#include "platform/MessageHandler.h"

#include <QFileInfo>

namespace {
// Code points of bytes 0x80 to 0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kAltos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QByteArray TextoCsv::ParaWindows1252(const QString& texto) {
    bool substituiu = false;
    return ParaWindows1252(texto, substituiu);
}

QByteArray TextoCsv::ParaWindows1252(const QString& texto, bool& substituiu) {
    substituiu = false;
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k)
            if (kAltos[k] != 0 && kAltos[k] == c)
                byte = static_cast<char>(0x80 + k);
        // A surrogate pair is one character: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        if (byte == '?')
            substituiu = true;
        bytes.append(byte);
    }
    return bytes;
}

QString TextoCsv::Campo(const QString& texto) {
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) &&
        !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString q = texto;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString TextoCsv::TextoLinha(const QStringList& campos) {
    QString linha;
    for (const QString& c : campos)
        linha += Campo(c) + QLatin1Char(';');
    return linha;
}

QByteArray TextoCsv::Linha(const QStringList& campos) {
    return ParaWindows1252(TextoLinha(campos) + QStringLiteral("\r\n"));
}

QString TextoCsv::NomeCsv(const QString& caminho) {
    if (QFileInfo(caminho).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        return caminho;
    return caminho + QStringLiteral(".csv");
}

bool TextoCsv::GravaFicheiro(const QString& caminho, const QByteArray& dados) {
    const QString nome = NomeCsv(caminho);
    QString erro;
    if (CFicheiroSaida::Grava(nome, dados, erro) != CFicheiroSaida::Gravado) {
        ShowMessageBox(QStringLiteral("Erro na abertura do ficheiro %1, erro: %2").arg(nome, erro.left(512)),
                       QString(), MB_ICONWARNING);
        return false;
    }
    return true;
}
