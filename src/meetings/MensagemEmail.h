#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One e-mail message: a text body in UTF-8 and one attachment, written as a MIME message
// (multipart/mixed) for SMTP. The subject and names are encoded as RFC 2047 words, so that no
// outside text reaches a header line as it stands.
class CMensagemEmail {
public:
    QString remetente;
    QStringList destinatarios;
    QString assunto;
    QString corpo;
    QString nomeAnexo;
    QString tipoAnexo; // the attachment's MIME type
    QByteArray anexo;

    // The message as sent: headers, the body part and the attachment part, lines ended by CR LF,
    // both parts in base64.
    QByteArray Mime(const QDateTime& data) const;

    // The addresses of a teacher's e-mail field, split at ";" or ",". False, with the reason,
    // when none is left or one holds a line break or no "@".
    static bool DivideEnderecos(const QString& texto, QStringList& enderecos, QString& erro);
    // Whether an address may stand in an envelope and a header: an "@", no blanks, no control
    // characters, no angle brackets.
    static bool EnderecoValido(const QString& endereco);
    // A header value as RFC 2047 encoded words (UTF-8, base64); ASCII text without control
    // characters stays as it is.
    static QByteArray CodificaCabecalho(const QString& texto);
};
