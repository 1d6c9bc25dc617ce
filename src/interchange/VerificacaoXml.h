#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// A look at an XML text before the parser reads it, for what the outside platforms' files never
// hold and the parser pays for out of all proportion: an element with very many attributes
// (libxml2 checks each new attribute against all the earlier ones, so one element of 200,000
// attributes keeps it busy for minutes), a name of thousands of characters, more nodes than a file
// of the accepted size could hold as records (each costs a hundred bytes and more of memory as a
// tree), namespace prefixes by the hundred (libxml2 looks each prefixed name up through every
// declaration in scope), names by the hundred thousand (libxml2 keeps every distinct name in a
// dictionary whose look-ups slow down as it fills, so that the parse grows with the square of
// them), and elements nested deeper than libxml2 itself reads them.
//
// It looks at the very text the parser reads: UTF-8, as CCodificacaoXml makes it. The look is
// linear in the bytes and knows enough XML to skip comments, processing instructions, CDATA
// sections and quoted values. Markup that stops making sense before the end of the text (a tag
// that does not close, a quote left open, a DOCTYPE) ends the look with a refusal: no part of a
// text that passes goes unlooked at.
class CVerificacaoXml {
public:
    // More than any platform file needs, far below what slows the parser.
    static constexpr int MaxAtributos = 256;
    static constexpr int MaxNome = 1000;
    // Elements, texts, comments, processing instructions and CDATA sections.
    static constexpr qint64 MaxNos = 2'000'000;
    // Elements inside one another: libxml2's own bound without its huge mode.
    static constexpr int MaxProfundidade = 256;
    // Namespace declarations ("xmlns" and "xmlns:prefix") on one element, and on it and the
    // elements around it; real files declare a handful.
    static constexpr int MaxPrefixos = 32;
    static constexpr int MaxPrefixosEmAlcance = 64;
    // Distinct names in the whole text: of elements and attributes (with their prefixes, as
    // written), of processing instructions, and the names of the namespaces declared. The
    // platforms' files use a few dozen.
    static constexpr int MaxNomes = 1000;
    // One text, or one piece of markup (a tag with its values, a comment...): the parser, fed
    // piece by piece, takes at most 10 MB at once, and a piece may hold two of them.
    static constexpr qsizetype MaxTrecho = 4 * 1024 * 1024;

    // Called every so many bytes with the count looked at; answers false to stop the look.
    using Andamento = std::function<bool(qint64 vistos)>;

    // False with the reason, in the system's words, when the text holds what it must not or its
    // markup stops making sense; also false, with an empty reason, when the look was stopped.
    // `fins`, when given, receives positions just after the end of a piece of markup, about
    // `passo` bytes apart: where a parser fed piece by piece is best given its next piece.
    static bool Verifica(const QByteArray& texto, QString& razao, const Andamento& andamento = {},
                         std::vector<qsizetype>* fins = nullptr, qsizetype passo = 64 * 1024);
};
