#pragma once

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
// larger than TamanhoMaximo is refused before it is read, and the bytes are looked at
// (CVerificacaoXml) before the parser builds its tree, so that what would cost the parser far
// more than the file's size (very many attributes, huge names, millions of tiny nodes) is refused
// with its reason. A long read reports its way and can be stopped. Elements are found by walking
// the tree and comparing the element's local name as written, so a default namespace or a prefix
// does not hide them.
//
// Writing goes through the stylesheet of the exports (a resource of the program, never a file
// on disk) under libxslt with every file and network access forbidden.
class CXmlDocumento {
public:
    // The largest file read: the platforms' files of a large school weigh a few MB.
    static constexpr qint64 TamanhoMaximo = 32LL * 1024 * 1024;
    // How a read goes: `feitos` of `total` units of work done (reading the bytes, looking at
    // them, parsing them); answers false to stop the read. Called on the reading thread.
    using Andamento = std::function<bool(qint64 feitos, qint64 total)>;

    CXmlDocumento() = default;
    ~CXmlDocumento();
    CXmlDocumento(const CXmlDocumento&) = delete;
    CXmlDocumento& operator=(const CXmlDocumento&) = delete;

    // Reads a file or a text; false with the reason, the document left empty. A read stopped by
    // its Andamento answers false with no reason and IsInterrompida.
    bool Carrega(const QString& caminho, QString& razao, const Andamento& andamento = {});
    bool CarregaTexto(const QByteArray& texto, QString& razao, const Andamento& andamento = {});
    bool IsInterrompida() const { return m_bInterrompida; }
    // Releases the document.
    void Liberta();

    xmlDocPtr Get() const { return m_pDoc; }
    xmlNodePtr Raiz() const;
    // The root element's local name (without a prefix); empty without a document.
    QString NomeRaiz() const;

    // Every element of that local name under the node, at any depth, in document order.
    static std::vector<xmlNodePtr> Elementos(xmlNodePtr no, const char* nome);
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
    // The look at the bytes and the parse, their work counted from `feitos` of `total`.
    bool Analisa(const QByteArray& texto, QString& razao, const Andamento& andamento, qint64 feitos,
                 qint64 total);

    xmlDocPtr m_pDoc = nullptr;
    bool m_bInterrompida = false;
};
