/*
 * Turns lists of fields into Windows-1252 lines and writes finished bytes to disk. Linha has the
 * fields quoted and joined while they are still Unicode, and converts the whole line last.
 * GravaFicheiro takes bytes already encoded and adds no line ends.
 */
#include "platform/TextoCsv.h"

#include "platform/FicheiroSaida.h"
#include "platform/MessageHandler.h"
#include "platform/Windows1252.h"

#include <QFileInfo>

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
        const unsigned char byte = Windows1252::Byte(c);
        // A 0 stands for a character with no Windows-1252 byte, unless the character is itself
        // U+0000.
        if (byte != 0 || c == 0) {
            bytes.append(static_cast<char>(byte));
            continue;
        }
        // A surrogate pair is one character: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        substituiu = true;
        bytes.append('?');
    }
    return bytes;
}

QString TextoCsv::Campo(const QString& texto) {
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) &&
        !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString q = texto;
    // Inner quotes are doubled before the outer pair goes on, or that pair would double too: a"b
    // becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString TextoCsv::TextoLinha(const QStringList& campos) {
    QString linha;
    // The last field gets its ";" too: the fields a and b;c give a;"b;c"; and an empty list gives
    // an empty text.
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
    // The error message shows this name, extension included, as it is the one written.
    const QString nome = NomeCsv(caminho);
    QString erro;
    if (CFicheiroSaida::Grava(nome, dados, erro) != CFicheiroSaida::Gravado) {
        ShowMessageBox(CFicheiroSaida::TextoErro(CFicheiroSaida::ErroAbertura, nome, erro), QString(),
                       MB_ICONWARNING);
        return false;
    }
    return true;
}
