#pragma once

#include "interchange/AndamentoLeitura.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <functional>
#include <vector>

// One XML document of the exchange with the outside platforms, over libxml2.
//
// Reading takes no risk with the input: no network, no entity substitution, no DTD loading, and
// a document that declares a DOCTYPE at all is refused like a malformed one (an entity bomb or
// an external entity cannot be declared). Nor does it take a risk with time or memory: a file
// larger than TamanhoMaximo is refused before it is read; its encoding is decided once and its
// text made UTF-8 in memory (CCodificacaoXml), which is then looked at (CVerificacaoXml) and given
// to the parser as it is, the parser held to UTF-8 whatever the declaration inside says, so that
// the parser reads nothing that was not looked at; and what would cost the parser far more than
// the file's size (very many attributes or namespace prefixes, huge names, millions of tiny nodes,
// very deep nesting) is refused with its reason. The parser is fed piece by piece (some tens of KB
// each): between two pieces the read reports its way and can be stopped. Elements are found by
// walking the tree and comparing the element's local name as written, so a default namespace or a
// prefix does not hide them.
//
// Writing goes through the stylesheet of the exports (a resource of the program, never a file
// on disk) under libxslt with every file and network access forbidden.
class CXmlDocumento {
public:
    // The largest file read: the platforms' files of a large school weigh a few MB.
    static constexpr qint64 TamanhoMaximo = 32LL * 1024 * 1024;
    // The size of the pieces the parser is given: large enough that feeding them costs nothing,
    // small enough that each takes a few milliseconds.
    static constexpr qsizetype Pedaco = 64 * 1024;
    // How a read goes; answers false to stop the read. Called on the reading thread.
    using Andamento = std::function<bool(const SAndamentoLeitura&)>;

    CXmlDocumento() = default;
    ~CXmlDocumento();
    CXmlDocumento(const CXmlDocumento&) = delete;
    CXmlDocumento& operator=(const CXmlDocumento&) = delete;

    // Reads a file or a text; false with the reason, the document left empty. A read stopped by
    // its Andamento answers false with no reason and IsInterrompida. The tree of a file (a
    // platform's) keeps its elements, their texts and namespaces, not their attributes: no reader
    // looks at them, and a file dense with attributes would take some thirty times its size in
    // memory. A text (the program's own) is kept whole. A file of an open database (CBasesAbertas)
    // is refused unread.
    bool Carrega(const QString& caminho, QString& razao, const Andamento& andamento = {});
    bool CarregaTexto(const QByteArray& texto, QString& razao, const Andamento& andamento = {});
    bool IsInterrompida() const { return m_bInterrompida; }
    // How many bytes of the file (or text) the parser was given in the last read.
    qint64 GetLidos() const { return m_nLidos; }
    // Releases the document.
    void Liberta();

    xmlDocPtr Get() const { return m_pDoc; }
    xmlNodePtr Raiz() const;
    // The root element's local name (without a prefix); empty without a document.
    QString NomeRaiz() const;

    // Whether the node is an element of that local name.
    static bool IsElemento(xmlNodePtr no, const char* nome);
    // Every element of that local name under the node, at any depth, in document order.
    static std::vector<xmlNodePtr> Elementos(xmlNodePtr no, const char* nome);
    // Visits the node and every element under it, depth first in document order, without
    // recursion (a deep file cannot exhaust the stack); stops, false, when the visit says false.
    static bool PercorreElementos(xmlNodePtr no, const std::function<bool(xmlNodePtr)>& visita);
    // The first child element of that name, or null.
    static xmlNodePtr Filho(xmlNodePtr elemento, const char* nome);
    // The child elements of that name, in document order.
    static std::vector<xmlNodePtr> Filhos(xmlNodePtr elemento, const char* nome);
    // The concatenated text of the node and its descendants; empty for null.
    static QString Texto(xmlNodePtr no);
    // A new child element, with its text when not empty (escaped by libxml2).
    static xmlNodePtr NovoFilho(xmlNodePtr pai, const char* nome, const QString& texto = QString());

    // Every character of the document's texts that XML 1.0 does not allow (control characters
    // other than tab and line ends, U+FFFE, U+FFFF, a lone surrogate) written as "?", so that the
    // file reads back; the texts changed, each as "element: text as written".
    QStringList SoCaracteresXml();

    // The document through the exports' stylesheet, as the bytes of the file (ISO-8859-15, with
    // its declaration); false with the reason.
    bool Transforma(QByteArray& saida, QString& razao) const;

private:
    // The encoding, the look at the text and the parse, their work counted on from `feitos`.
    bool Analisa(const QByteArray& bytes, bool atributos, QString& razao, const Andamento& andamento,
                 const SAndamentoLeitura& feitos);
    // The parse of the text that was looked at, piece by piece (`fins`: where pieces may end).
    bool AnalisaTexto(const QByteArray& texto, const std::vector<qsizetype>& fins, bool atributos,
                      QString& razao, const Andamento& andamento, const SAndamentoLeitura& feitos);

    xmlDocPtr m_pDoc = nullptr;
    bool m_bInterrompida = false;
    qint64 m_nLidos = 0;
};
