#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <vector>

// One XML document of the exchange with the outside platforms, over libxml2.
//
// Reading takes no risk with the input: no network, no entity substitution, no DTD loading, and
// a document that declares a DOCTYPE at all is refused like a malformed one (an entity bomb or
// an external entity cannot be declared). Elements are found by walking the tree and comparing
// the element's local name as written, so a default namespace or a prefix does not hide them.
//
// Writing goes through the stylesheet of the exports (a resource of the program, never a file
// on disk) under libxslt with every file and network access forbidden.
class CXmlDocumento {
public:
    CXmlDocumento() = default;
    ~CXmlDocumento();
    CXmlDocumento(const CXmlDocumento&) = delete;
    CXmlDocumento& operator=(const CXmlDocumento&) = delete;

    // Reads a file or a text; false with the parser's reason, the document left empty.
    bool Carrega(const QString& caminho, QString& razao);
    bool CarregaTexto(const QByteArray& texto, QString& razao);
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

    // The document through the exports' stylesheet, as the bytes of the file (ISO-8859-15, with
    // its declaration); false with the reason.
    bool Transforma(QByteArray& saida, QString& razao) const;

private:
    bool Analisa(const QByteArray& texto, QString& razao);

    xmlDocPtr m_pDoc = nullptr;
};
