#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The encoding of an XML file of the outside platforms, decided once, before anything reads the
// file, and the file's text in UTF-8 in memory: the very bytes that are then looked at
// (CVerificacaoXml) and parsed (CXmlDocumento, where libxml2 keeps to UTF-8 whatever the
// declaration inside says).
//
// The encoding comes from the byte-order mark (BOM), then from the declaration, read in the units
// that the mark or the first bytes show. Accepted are the encodings the platforms write: UTF-8,
// UTF-16 and UTF-32 in either byte order (without a mark only when the declaration names them),
// ISO-8859-1, ISO-8859-15, Windows-1252 and US-ASCII; a file without a mark or a declared encoding
// is UTF-8. Any other encoding, a declaration that the mark or the declaration's own bytes
// contradict, and bytes that are not text in the encoding are refused with the reason.
class CCodificacaoXml {
public:
    enum ECodificacao { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Latin1, Latin9, Windows1252, Ascii };

    // How the look at the bytes and their conversion go: `feitos` of `total` units, told every
    // Passo bytes or so; false stops the work.
    using Andamento = std::function<bool(qint64 feitos, qint64 total)>;
    // The bytes between two reports: some milliseconds of work on the slowest encoding.
    static constexpr qsizetype Passo = 256 * 1024;

    // The text in UTF-8 (without a mark) in `utf8`, and its encoding; false with the reason, in
    // the system's words, and nothing in `utf8`, when the file is refused. Stopped by its
    // Andamento: false with no reason.
    static bool ParaUtf8(const QByteArray& ficheiro, QByteArray& utf8, QString& razao,
                         ECodificacao* codificacao = nullptr, const Andamento& andamento = {});
    // The name the messages give the encoding ("UTF-16LE", "Windows-1252", ...).
    static QString Nome(ECodificacao codificacao);
};
