#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A look at the bytes of an XML file before the parser reads them, for what the outside platforms'
// files never hold and the parser pays for out of all proportion: an element with very many
// attributes (libxml2 checks each new attribute against all the earlier ones, so one element of
// 200,000 attributes keeps it busy for minutes), a name of thousands of characters, or more nodes
// than a file of the accepted size could hold as records (each costs a hundred bytes and more of
// memory as a tree).
//
// The look is linear in the bytes and knows enough XML to skip comments, processing instructions,
// CDATA sections and quoted values; files in UTF-16 or UTF-32 (found by their byte-order mark or
// their first characters) are read unit by unit. Where the markup stops making sense, or at a
// DOCTYPE, it stops and leaves the verdict to the parser, which refuses such a file anyway.
class CVerificacaoXml {
public:
    // More than any platform file needs, far below what slows the parser.
    static constexpr int MaxAtributos = 256;
    static constexpr int MaxNome = 1000;
    // Elements, texts, comments, processing instructions and CDATA sections.
    static constexpr qint64 MaxNos = 2'000'000;

    // Called every so many bytes with the count looked at; answers false to stop the look.
    using Andamento = std::function<bool(qint64 vistos)>;

    // False with the reason, in the system's words, when the file holds what it must not; also
    // false, with an empty reason, when the look was stopped.
    static bool Verifica(const QByteArray& dados, QString& razao, const Andamento& andamento = {});
};
