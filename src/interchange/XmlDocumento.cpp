#include "interchange/XmlDocumento.h"
#include "platform/BasesAbertas.h"
#include "platform/XmlTexto.h"

#include "interchange/CodificacaoXml.h"
#include "interchange/VerificacaoXml.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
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
// rather than printed; the declaration's encoding is not followed (the text given is UTF-8
// whatever it says). For memory: the blanks between elements (the indentation of every line, a
// node each) are not kept, and short texts are kept inside their nodes (the tree is only read);
// an element's own text, blanks included, stays. Lines past 65535 are kept for the messages that
// name an element's line.
constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS |
                        XML_PARSE_COMPACT | XML_PARSE_IGNORE_ENC | XML_PARSE_BIG_LINES;

// A DOCTYPE stops the parser at once, before its internal subset (where entities would be
// declared) is read. The look at the text refuses one before, and this stays as a second guard.
void RecusaDoctype(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
    *static_cast<bool*>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

// An element without its attributes (still parsed and checked by the parser): each would cost the
// tree two nodes.
void InicioElementoSemAtributos(void* contexto, const xmlChar* nome, const xmlChar* prefixo,
                                const xmlChar* uri, int nNamespaces, const xmlChar** namespaces, int, int,
                                const xmlChar**) {
    xmlSAX2StartElementNs(contexto, nome, prefixo, uri, nNamespaces, namespaces, 0, 0, nullptr);
}

// A text, never into libxml2's dictionary of names: the parser keeps there a blank text of some
// tens of characters (each new entry costing more as the dictionary fills, so that a file of a
// million different ones would read in minutes), unless it comes in more than one part.
void CaracteresSemDicionario(void* contexto, const xmlChar* texto, int n) {
    if (n > 1 && IS_BLANK_CH(texto[0])) {
        xmlSAX2Characters(contexto, texto, 1);
        ++texto;
        --n;
    }
    xmlSAX2Characters(contexto, texto, n);
}

struct SLibertaContextoXml {
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};

// Whether XML 1.0 allows the character in a text.
bool IsCaracterXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

QString TamanhoMB(qint64 bytes) {
    return QLocale(QLocale::Portuguese, QLocale::Portugal).toString(bytes / (1024.0 * 1024.0), 'f', 1);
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

bool CXmlDocumento::Carrega(const QString& caminho, QString& razao, const Andamento& andamento) {
    Liberta();
    m_bInterrompida = false;
    m_nLidos = 0;
    razao.clear();
    // Refused by its size before a byte is read.
    const qint64 tamanho = QFileInfo(caminho).size();
    auto grande = [&razao](qint64 bytes) {
        razao = QStringLiteral("O ficheiro tem %1 MB; só são lidos ficheiros até %2 MB.")
                    .arg(TamanhoMB(bytes), TamanhoMB(TamanhoMaximo));
        return false;
    };
    if (tamanho > TamanhoMaximo)
        return grande(tamanho);
    // The open database is read only through its connection: the close of another descriptor of
    // it would release its locks.
    if (CBasesAbertas::Contem(caminho)) {
        razao = CBasesAbertas::Recusa(caminho);
        return false;
    }
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        razao = ficheiro.errorString();
        return false;
    }
    // Read, encoding, look and parse weigh about the same.
    SAndamentoLeitura feitos;
    feitos.tamanho = std::max<qint64>(tamanho, 1);
    feitos.total = 4 * feitos.tamanho;
    QByteArray conteudo;
    conteudo.reserve(tamanho + 1);
    constexpr qint64 kBloco = 1 << 20;
    while (true) {
        // A file that grew since its size was taken is still held to the limit.
        const QByteArray bloco = ficheiro.read(std::min(kBloco, TamanhoMaximo + 1 - conteudo.size()));
        if (bloco.isEmpty())
            break;
        conteudo += bloco;
        if (conteudo.size() > TamanhoMaximo)
            return grande(conteudo.size());
        feitos.feitos = std::min<qint64>(conteudo.size(), feitos.tamanho);
        if (andamento && !andamento(feitos)) {
            m_bInterrompida = true;
            return false;
        }
    }
    if (ficheiro.error() != QFileDevice::NoError) {
        razao = ficheiro.errorString();
        return false;
    }
    ficheiro.close();
    feitos.feitos = feitos.tamanho;
    return Analisa(conteudo, false, razao, andamento, feitos);
}

bool CXmlDocumento::CarregaTexto(const QByteArray& texto, QString& razao, const Andamento& andamento) {
    Liberta();
    m_bInterrompida = false;
    m_nLidos = 0;
    SAndamentoLeitura feitos;
    feitos.tamanho = std::max<qint64>(texto.size(), 1);
    feitos.total = 3 * feitos.tamanho;
    return Analisa(texto, true, razao, andamento, feitos);
}

bool CXmlDocumento::Analisa(const QByteArray& bytes, bool atributos, QString& razao,
                            const Andamento& andamento, const SAndamentoLeitura& feitos) {
    razao.clear();
    QByteArray texto;
    // The encoding, the look, then the parse, each weighs the file's size; the text's bytes count
    // in proportion.
    SAndamentoLeitura convertido = feitos;
    const bool convertida =
        CCodificacaoXml::ParaUtf8(bytes, texto, razao, nullptr, [&](qint64 feito, qint64 total) {
            convertido.feitos = feitos.feitos + feito * feitos.tamanho / total;
            return !andamento || andamento(convertido);
        });
    if (!convertida) {
        m_bInterrompida = razao.isEmpty();
        return false;
    }
    const qint64 n = std::max<qint64>(texto.size(), 1);
    std::vector<qsizetype> fins;
    SAndamentoLeitura visto = feitos;
    visto.feitos += feitos.tamanho;
    const bool aceite = CVerificacaoXml::Verifica(
        texto, razao,
        [&](qint64 vistos) {
            visto.feitos = feitos.feitos + feitos.tamanho + vistos * feitos.tamanho / n;
            return !andamento || andamento(visto);
        },
        &fins, Pedaco);
    if (!aceite) {
        m_bInterrompida = razao.isEmpty();
        return false;
    }
    if (texto.isEmpty()) {
        razao = QStringLiteral("Documento XML vazio.");
        return false;
    }
    visto.feitos = feitos.feitos + 2 * feitos.tamanho;
    return AnalisaTexto(texto, fins, atributos, razao, andamento, visto);
}

bool CXmlDocumento::AnalisaTexto(const QByteArray& texto, const std::vector<qsizetype>& fins, bool atributos,
                                 QString& razao, const Andamento& andamento,
                                 const SAndamentoLeitura& feitos) {
    std::unique_ptr<xmlParserCtxt, SLibertaContextoXml> ctxt(
        xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr));
    if (!ctxt) {
        razao = QStringLiteral("Documento XML vazio.");
        return false;
    }
    bool doctype = false;
    ctxt->_private = &doctype;
    xmlCtxtUseOptions(ctxt.get(), kOpcoes);
    ctxt->sax->internalSubset = RecusaDoctype;
    ctxt->sax->serror = Silencia;
    if (!atributos && ctxt->sax->startElementNs == xmlSAX2StartElementNs)
        ctxt->sax->startElementNs = InicioElementoSemAtributos;
    if (ctxt->sax->characters == xmlSAX2Characters)
        ctxt->sax->characters = CaracteresSemDicionario;

    const qsizetype n = texto.size();
    SAndamentoLeitura andamentoParse = feitos;
    bool interrompida = false;
    qsizetype lidos = 0;
    for (size_t proximo = 0; lidos < n;) {
        // The cancel is looked at before every piece: once asked, the parser reads no further.
        andamentoParse.lidos = lidos * feitos.tamanho / n;
        andamentoParse.feitos = feitos.feitos + andamentoParse.lidos;
        if (andamento && !andamento(andamentoParse)) {
            interrompida = true;
            xmlStopParser(ctxt.get());
            break;
        }
        while (proximo < fins.size() && fins[proximo] <= lidos)
            ++proximo;
        const qsizetype fim = proximo < fins.size() ? fins[proximo] : n;
        xmlParseChunk(ctxt.get(), texto.constData() + lidos, static_cast<int>(fim - lidos), fim == n ? 1 : 0);
        lidos = fim;
        m_nLidos = lidos * feitos.tamanho / n;
        // Past a fatal error (or a stop) nothing more is read.
        if (doctype || !ctxt->wellFormed || ctxt->disableSAX || ctxt->instate == XML_PARSER_EOF)
            break;
    }
    std::unique_ptr<xmlDoc, SLibertaDoc> doc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    const bool bemFormado = !interrompida && !doctype && lidos == n && ctxt->wellFormed != 0 &&
                            ctxt->disableSAX == 0 && doc && xmlDocGetRootElement(doc.get());
    if (bemFormado) {
        m_pDoc = doc.release();
        return true;
    }
    if (interrompida)
        m_bInterrompida = true;
    else if (doctype)
        razao = QStringLiteral("O documento declara um DOCTYPE, que não é aceite.");
    else if (ctxt->wellFormed != 0 && ctxt->disableSAX == 0)
        razao = QStringLiteral("O documento não tem elemento raiz.");
    else
        razao = Razao(xmlCtxtGetLastError(ctxt.get()));
    return false;
}

QStringList CXmlDocumento::SoCaracteresXml() {
    QStringList mudados;
    if (!m_pDoc)
        return mudados;
    std::vector<xmlNodePtr> pilha{reinterpret_cast<xmlNodePtr>(m_pDoc)};
    while (!pilha.empty()) {
        xmlNodePtr no = pilha.back();
        pilha.pop_back();
        for (xmlNodePtr f = no->last; f; f = f->prev)
            pilha.push_back(f);
        if ((no->type != XML_TEXT_NODE && no->type != XML_CDATA_SECTION_NODE) || !no->content)
            continue;
        const QString texto = DeUtf8(no->content);
        QString escrito;
        bool mudou = false;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            char32_t c = texto[i].unicode();
            // A whole surrogate pair is one character; a lone surrogate is none.
            const bool par =
                QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
            if (par)
                c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            if (IsCaracterXml(c) && !QChar::isSurrogate(c)) {
                escrito += texto.mid(i, par ? 2 : 1);
            } else {
                escrito += QLatin1Char('?');
                mudou = true;
            }
            i += par ? 1 : 0;
        }
        if (!mudou)
            continue;
        xmlNodeSetContent(no, XmlStr(escrito.toUtf8().constData()));
        mudados << (no->parent ? DeUtf8(no->parent->name) : QString()) + QStringLiteral(": ") + escrito;
    }
    return mudados;
}

xmlNodePtr CXmlDocumento::Raiz() const {
    return m_pDoc ? xmlDocGetRootElement(m_pDoc) : nullptr;
}

QString CXmlDocumento::NomeRaiz() const {
    const xmlNodePtr raiz = Raiz();
    return raiz ? DeUtf8(raiz->name) : QString();
}

bool CXmlDocumento::IsElemento(xmlNodePtr no, const char* nome) {
    return no && no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, XmlStr(nome));
}

std::vector<xmlNodePtr> CXmlDocumento::Elementos(xmlNodePtr no, const char* nome) {
    std::vector<xmlNodePtr> lista;
    PercorreElementos(no, [&](xmlNodePtr n) {
        if (IsElemento(n, nome))
            lista.push_back(n);
        return true;
    });
    return lista;
}

bool CXmlDocumento::PercorreElementos(xmlNodePtr no, const std::function<bool(xmlNodePtr)>& visita) {
    if (!no)
        return true;
    std::vector<xmlNodePtr> pilha{no};
    while (!pilha.empty()) {
        xmlNodePtr n = pilha.back();
        pilha.pop_back();
        if (!visita(n))
            return false;
        for (xmlNodePtr f = n->last; f; f = f->prev)
            if (f->type == XML_ELEMENT_NODE)
                pilha.push_back(f);
    }
    return true;
}

xmlNodePtr CXmlDocumento::Filho(xmlNodePtr elemento, const char* nome) {
    if (!elemento)
        return nullptr;
    for (xmlNodePtr f = elemento->children; f; f = f->next)
        if (IsElemento(f, nome))
            return f;
    return nullptr;
}

std::vector<xmlNodePtr> CXmlDocumento::Filhos(xmlNodePtr elemento, const char* nome) {
    std::vector<xmlNodePtr> lista;
    if (!elemento)
        return lista;
    for (xmlNodePtr f = elemento->children; f; f = f->next)
        if (IsElemento(f, nome))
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
