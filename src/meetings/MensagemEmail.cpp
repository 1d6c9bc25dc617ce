/*
 * Builds the bytes of an e-mail message and checks the addresses it goes to. Mime writes the
 * headers, then the text body and the attachment as two base64 parts, and passes the subject
 * through CodificaCabecalho. The address checks run separately: DivideEnderecos cuts a typed field
 * into addresses and puts each through EnderecoValido. Mime writes sender and recipients as given,
 * so validation has to come before it.
 */
#include "meetings/MensagemEmail.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

// Wraps at 76 characters, the MIME limit for a base64 line: 100 bytes give 136 characters, so one
// line of 76 and one of 60. Empty data gives no line.
QByteArray Base64EmLinhas(const QByteArray& dados) {
    const QByteArray b64 = dados.toBase64();
    QByteArray linhas;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        linhas += b64.mid(i, 76) + "\r\n";
    return linhas;
}

bool Ascii(const QString& texto) {
    for (const QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

QByteArray CMensagemEmail::CodificaCabecalho(const QString& texto) {
    // ASCII text holding "=?" is encoded too, since a mail reader could take it for an encoded
    // word.
    if (Ascii(texto) && !texto.contains(QStringLiteral("=?")))
        return texto.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 give 60 of base64, and a
    // character is never cut between two words.
    QByteArray saida;
    QByteArray pedaco;
    // Closes the current word. Later words start on a folded line (CR LF and a space), which
    // readers drop between encoded words. With 12 characters around the base64, a full word is 72
    // long.
    const auto fecha = [&] {
        if (pedaco.isEmpty())
            return;
        if (!saida.isEmpty())
            saida += "\r\n ";
        saida += "=?UTF-8?B?" + pedaco.toBase64() + "?=";
        pedaco.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QString c(texto[i]);
        // A surrogate pair is taken as one character, because half of it has no UTF-8 form.
        if (texto[i].isHighSurrogate() && i + 1 < texto.size())
            c += texto[++i];
        const QByteArray bytes = c.toUtf8();
        // With 44 bytes held, a two-byte character would make 46, so it opens the next word.
        if (pedaco.size() + bytes.size() > 45)
            fecha();
        pedaco += bytes;
    }
    fecha();
    return saida;
}

bool CMensagemEmail::EnderecoValido(const QString& endereco) {
    if (endereco.isEmpty() || !endereco.contains(QLatin1Char('@')))
        return false;
    for (const QChar c : endereco) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

bool CMensagemEmail::DivideEnderecos(const QString& texto, QStringList& enderecos, QString& erro) {
    enderecos.clear();
    // Tested on the whole field, because trimmed() below would silently drop a break at either
    // end.
    if (texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'))) {
        erro = QStringLiteral("Endereço de email com mudança de linha.");
        return false;
    }
    static const QRegularExpression separadores(QStringLiteral("[;,]"));
    for (const QString& parte : texto.split(separadores)) {
        const QString endereco = parte.trimmed();
        if (endereco.isEmpty())
            continue;
        // The first bad address ends the split, and those accepted before it stay in the list: use
        // the list only on true.
        if (!EnderecoValido(endereco)) {
            erro = QStringLiteral("Endereço de email inválido: %1").arg(endereco);
            return false;
        }
        enderecos << endereco;
    }
    if (enderecos.isEmpty()) {
        erro = QStringLiteral("Endereço de email inválido: %1").arg(texto);
        return false;
    }
    return true;
}

QByteArray CMensagemEmail::Mime(const QDateTime& data) const {
    // Base64 has no hyphen, so no line of either part can be mistaken for this boundary.
    const QByteArray fronteira = "ORVO-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QByteArray m;
    m += "Date: " + data.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + remetente.toUtf8() + ">\r\n";
    QByteArrayList para;
    for (const QString& d : destinatarios)
        para << "<" + d.toUtf8() + ">";
    m += "To: " + para.join(", ") + "\r\n";
    m += "Subject: " + CodificaCabecalho(assunto) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@orvo>\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n";
    m += "\r\n";
    m += "--" + fronteira + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += Base64EmLinhas(corpo.toUtf8());
    m += "--" + fronteira + "\r\n";
    m += "Content-Type: " + tipoAnexo.toLatin1() + "; charset=UTF-8; name=\"" + nomeAnexo.toLatin1() +
         "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + nomeAnexo.toLatin1() + "\"\r\n\r\n";
    m += Base64EmLinhas(anexo);
    m += "--" + fronteira + "--\r\n";
    return m;
}
