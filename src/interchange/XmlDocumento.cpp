#include "interchange/XmlDocumento.h"
#include "platform/XmlTexto.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

// The resources of a static library are registered by name, outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(orvo_interchange);
}

namespace {

QString DeUtf8(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// No network, no entity substitution, no DTD loading or validation; parse errors are collected
// rather than printed.
constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Set on the parser context while it reads: a DOCTYPE stops it at once, before its internal
// subset (where entities would be declared) is read.
struct SLeitura {
    bool doctype = false;
};

void RecusaDoctype(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
    static_cast<SLeitura*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

void Silencia(void*, xmlErrorPtr) {}

QString Razao(const xmlError* erro) {
    if (!erro || !erro->message)
        return QStringLiteral("Documento XML inválido.");
    QString texto = QString::fromUtf8(erro->message).trimmed();
    if (erro->line > 0)
        texto += QStringLiteral(" (linha %1)").arg(erro->line);
    return texto;
}

struct SLibertaDoc {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct SLibertaEstilo {
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct SLibertaContexto {
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};
struct SLibertaPrefs {
    void operator()(xsltSecurityPrefsPtr p) const { xsltFreeSecurityPrefs(p); }
};

} // namespace

CXmlDocumento::~CXmlDocumento() {
    Liberta();
}

void CXmlDocumento::Liberta() {
    if (m_pDoc)
        xmlFreeDoc(m_pDoc);
    m_pDoc = nullptr;
}

bool CXmlDocumento::Carrega(const QString& caminho, QString& razao) {
    Liberta();
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        razao = ficheiro.errorString();
        return false;
    }
    const QByteArray conteudo = ficheiro.readAll();
    return Analisa(conteudo, razao);
}

bool CXmlDocumento::CarregaTexto(const QByteArray& texto, QString& razao) {
    Liberta();
    return Analisa(texto, razao);
}

bool CXmlDocumento::Analisa(const QByteArray& texto, QString& razao) {
    razao.clear();
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(texto.constData(), static_cast<int>(texto.size()));
    if (!ctxt) {
        razao = QStringLiteral("Documento XML vazio.");
        return false;
    }
    SLeitura leitura;
    ctxt->_private = &leitura;
    xmlCtxtUseOptions(ctxt, kOpcoes);
    ctxt->sax->internalSubset = RecusaDoctype;
    ctxt->sax->serror = Silencia;
    xmlParseDocument(ctxt);
    std::unique_ptr<xmlDoc, SLibertaDoc> doc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    const bool bemFormado =
        ctxt->wellFormed != 0 && !leitura.doctype && doc && xmlDocGetRootElement(doc.get());
    if (!bemFormado) {
        if (leitura.doctype)
            razao = QStringLiteral("O documento declara um DOCTYPE, que não é aceite.");
        else if (ctxt->wellFormed != 0)
            razao = QStringLiteral("O documento não tem elemento raiz.");
        else
            razao = Razao(xmlCtxtGetLastError(ctxt));
    }
    xmlFreeParserCtxt(ctxt);
    if (!bemFormado)
        return false;
    m_pDoc = doc.release();
    return true;
}

xmlNodePtr CXmlDocumento::Raiz() const {
    return m_pDoc ? xmlDocGetRootElement(m_pDoc) : nullptr;
}

QString CXmlDocumento::NomeRaiz() const {
    const xmlNodePtr raiz = Raiz();
    return raiz ? DeUtf8(raiz->name) : QString();
}

std::vector<xmlNodePtr> CXmlDocumento::Elementos(xmlNodePtr no, const char* nome) {
    std::vector<xmlNodePtr> lista;
    if (!no)
        return lista;
    // Depth first, in document order, without recursion: a deep file cannot exhaust the stack.
    std::vector<xmlNodePtr> pilha{no};
    while (!pilha.empty()) {
        xmlNodePtr n = pilha.back();
        pilha.pop_back();
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, XmlStr(nome)))
            lista.push_back(n);
        std::vector<xmlNodePtr> filhos;
        for (xmlNodePtr f = n->children; f; f = f->next)
            if (f->type == XML_ELEMENT_NODE)
                filhos.push_back(f);
        pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
    }
    return lista;
}

xmlNodePtr CXmlDocumento::Filho(xmlNodePtr elemento, const char* nome) {
    if (!elemento)
        return nullptr;
    for (xmlNodePtr f = elemento->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, XmlStr(nome)))
            return f;
    return nullptr;
}

std::vector<xmlNodePtr> CXmlDocumento::Filhos(xmlNodePtr elemento, const char* nome) {
    std::vector<xmlNodePtr> lista;
    if (!elemento)
        return lista;
    for (xmlNodePtr f = elemento->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, XmlStr(nome)))
            lista.push_back(f);
    return lista;
}

QString CXmlDocumento::Texto(xmlNodePtr no) {
    if (!no)
        return QString();
    xmlChar* texto = xmlNodeGetContent(no);
    const QString resultado = DeUtf8(texto);
    xmlFree(texto);
    return resultado;
}

xmlNodePtr CXmlDocumento::NovoFilho(xmlNodePtr pai, const char* nome, const QString& texto) {
    if (texto.isEmpty())
        return xmlNewChild(pai, nullptr, XmlStr(nome), nullptr);
    const QByteArray utf8 = texto.toUtf8();
    return xmlNewTextChild(pai, nullptr, XmlStr(nome), XmlStr(utf8.constData()));
}

bool CXmlDocumento::Transforma(QByteArray& saida, QString& razao) const {
    saida.clear();
    if (!m_pDoc) {
        razao = QStringLiteral("Documento XML vazio.");
        return false;
    }
    initResources();
    QFile recurso(QStringLiteral(":/interchange/OrvoStyleSheet.xsl"));
    if (!recurso.open(QIODevice::ReadOnly)) {
        razao = recurso.errorString();
        return false;
    }
    CXmlDocumento folha;
    if (!folha.CarregaTexto(recurso.readAll(), razao))
        return false;
    // The stylesheet takes the document it was parsed from.
    std::unique_ptr<xsltStylesheet, SLibertaEstilo> estilo(xsltParseStylesheetDoc(folha.m_pDoc));
    if (!estilo) {
        razao = QStringLiteral("Folha de estilo inválida.");
        return false;
    }
    folha.m_pDoc = nullptr;

    std::unique_ptr<xsltSecurityPrefs, SLibertaPrefs> prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption opcao :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), opcao, xsltSecurityForbid);
    std::unique_ptr<xsltTransformContext, SLibertaContexto> contexto(
        xsltNewTransformContext(estilo.get(), m_pDoc));
    if (!contexto || xsltSetCtxtSecurityPrefs(prefs.get(), contexto.get()) != 0) {
        razao = QStringLiteral("Transformação XSL impossível.");
        return false;
    }
    std::unique_ptr<xmlDoc, SLibertaDoc> resultado(
        xsltApplyStylesheetUser(estilo.get(), m_pDoc, nullptr, nullptr, nullptr, contexto.get()));
    if (!resultado || contexto->state != XSLT_STATE_OK) {
        razao = QStringLiteral("Transformação XSL falhou.");
        return false;
    }
    xmlChar* bytes = nullptr;
    int tamanho = 0;
    if (xsltSaveResultToString(&bytes, &tamanho, resultado.get(), estilo.get()) != 0 || !bytes) {
        razao = QStringLiteral("Documento transformado não pode ser escrito.");
        return false;
    }
    saida = QByteArray(reinterpret_cast<const char*>(bytes), tamanho);
    xmlFree(bytes);
    return true;
}
