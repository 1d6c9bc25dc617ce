/*
 * Builds a .docx from a Word template: the template gives page size, margins, styles and section,
 * while the caller's paragraphs, tables and floating boxes replace its body, header and footer.
 * AbreModelo reads the zip into a Pacote and parses section and styles into Dados. The Add and Set
 * methods then fill vectors there, in points, with blocks that refer to paragraphs and tables by
 * index. GeraDocx writes these vectors as XML into a copy of the package and zips it in memory;
 * Grava saves the bytes. AbreModelo has to succeed first, since table widths and style lookups
 * depend on it.
 */
#include "platform/WordDocument.h"

#include "platform/BasesAbertas.h"
#include "platform/FicheiroSaida.h"
#include "platform/XmlTexto.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Elements are recognised by these exact namespace URIs, never by prefix. A template whose root
// uses another URI for w:document is refused by AbreModelo.
const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* kWps = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char* kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* kTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* kRelDocumento =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* kRelCabecalho = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
const char* kRelRodape = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
const char* kTipoDocumento =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const char* kTipoCabecalho = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
const char* kTipoRodape = "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
// Both parts are stored in the main part's folder. The same names have to appear in the
// relationships and in the content types that GeraDocx writes, or Word cannot find them.
const char* kParteCabecalho = "orvo_header.xml";
const char* kParteRodape = "orvo_footer.xml";

constexpr double kMargemCelula = 5.4; // Word's default cell margin on each side
// AddTabelaCaixa subtracts this margin twice from the box width and escreveCaixa writes it as the
// left and right inset; the two uses must agree for a table to fit its box.
constexpr double kMargemCaixa = 7.2;  // a text box's inner margin on each side
// No network access while parsing, and CDATA sections become plain text nodes. No recovery is
// asked for, so malformed XML yields a null document.
constexpr int kParseOpcoes = XML_PARSE_NONET | XML_PARSE_NOCDATA;

QString fromXml(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Word measures pages, rows and columns in twentieths of a point: 5.4 points become 108. Rounding
// happens here and not by truncation, so 595.3 points give 11906 and not 11905.
int twips(double pontos) {
    return static_cast<int>(std::lround(pontos * 20.0));
}

// Drawings are measured in EMU, 12700 to the point: 7.2 points become 91440. The result is 64-bit
// because page-sized values times 12700 run into the millions.
long long emu(double pontos) {
    return std::llround(pontos * 12700.0);
}

QString num(long long v) {
    return QString::number(v);
}

// A document parsed from bytes, freed with its owner.
struct XmlDoc {
    // Null when parsing failed or nothing was parsed; root() then gives null, and child() and
    // attr() accept that null, so callers can test once at the end of a chain.
    xmlDocPtr doc = nullptr;
    XmlDoc() = default;
    explicit XmlDoc(const QByteArray& bytes, const char* nome) {
        doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nome, nullptr, kParseOpcoes);
    }
    // The destructor frees the tree, so a copy would free it twice.
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    ~XmlDoc() {
        if (doc)
            xmlFreeDoc(doc);
    }
    xmlNodePtr root() const { return doc ? xmlDocGetRootElement(doc) : nullptr; }
    // Requires a non-null doc. The libxml2 buffer is copied into the QByteArray before it is
    // released, and standalone is set so that the XML declaration says "yes".
    QByteArray dump() const {
        xmlChar* mem = nullptr;
        int size = 0;
        doc->standalone = 1;
        xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
        QByteArray out(reinterpret_cast<const char*>(mem), size);
        xmlFree(mem);
        return out;
    }
};

// The namespace is compared by its URI because a template may bind it to a prefix of its own
// choosing. An element without a namespace never matches.
bool isElement(xmlNodePtr n, const char* ns, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, XmlStr(ns)) &&
           xmlStrEqual(n->name, XmlStr(name));
}

// Looks at direct children and returns the first match. A null parent gives null, which lets calls
// be nested, as in leEstilos, without a test at each level.
xmlNodePtr child(xmlNodePtr parent, const char* ns, const char* name) {
    if (!parent)
        return nullptr;
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (isElement(c, ns, name))
            return c;
    return nullptr;
}

// Tries the namespaced attribute first, then the plain one: w:val carries a namespace, while Type
// and Target of a relationship do not. A missing attribute gives a null string.
QString attr(xmlNodePtr n, const char* name, const char* ns = kW) {
    if (!n)
        return QString();
    xmlChar* v = xmlGetNsProp(n, XmlStr(name), XmlStr(ns));
    if (!v)
        v = xmlGetNoNsProp(n, XmlStr(name));
    const QString s = fromXml(v);
    xmlFree(v);
    return s;
}

// Leaves `out` untouched when the attribute is missing or is no number, so the callers' defaults
// survive an incomplete template.
bool attrDouble(xmlNodePtr n, const char* name, double& out) {
    bool ok = false;
    const double v = attr(n, name).toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

// Finds the namespace on the root or declares it there, with the prefix when it is free.
xmlNsPtr ensureNs(xmlDocPtr doc, xmlNodePtr root, const char* href, const char* prefix) {
    // The declaration sits on the root so that every element below can use it. If "wp" is already
    // bound to another URI the loop tries "wp1", "wp2" and so on; code that needs the prefix must
    // therefore read it from the returned namespace.
    if (xmlNsPtr ns = xmlSearchNsByHref(doc, root, XmlStr(href)))
        return ns;
    QByteArray p(prefix);
    for (int i = 1; xmlSearchNs(doc, root, XmlStr(p.constData())); ++i)
        p = QByteArray(prefix) + QByteArray::number(i);
    return xmlNewNs(root, XmlStr(href), XmlStr(p.constData()));
}

// One paragraph of text with its style name.
struct Paragrafo {
    QString texto;
    QString estilo;
    // Starts with a page break: what follows it begins a new page.
    bool quebraAntes = false;
};

// The table's defaults are overridden cell by cell here. The style is kept by name and turned into
// an id on writing.
struct Celula {
    QString texto;
    QString estilo;
    // These two hide a single edge even when the table has borders; false leaves the edge to the
    // table's own setting.
    bool semTopo = false;
    bool semEsquerda = false;
    int vMerge = 0; // 0 none, 1 start of a merge, 2 merged into the cell above
    bool centro = false;
};

// Cells lie row after row in one vector, and rows and columns count from 1. Heights, widths and
// gaps are in points.
struct Tabela {
    int linhas = 0;
    int colunas = 0;
    std::vector<Celula> celulas;
    double altura = 0.0;
    int regra = CWordDocument::AlturaAuto;
    bool bordas = false;
    // Negative means not set, and margem() then falls back to Word's default cell margin.
    double espacoColunas = -1.0;
    std::vector<double> larguras;
    // Set by AjustaColunas; the table is then written with automatic layout and width instead of a
    // fixed one.
    bool ajustada = false;
    // Index of the text box that holds the table, or -1 in the body. AnexaCorpo shifts it together
    // with the boxes.
    int caixa = -1;

    // With 3 columns, at(2, 1) is index (2 - 1) * 3 + 0 = 3. The index is not checked: row and
    // column must lie within the table.
    Celula& at(int l, int c) { return celulas[static_cast<size_t>((l - 1) * colunas + (c - 1))]; }
    const Celula& at(int l, int c) const { return celulas[static_cast<size_t>((l - 1) * colunas + (c - 1))]; }
    // The gap between two columns is made of the right margin of one cell and the left margin of
    // the next, so each side gets half: a gap of 10 points gives 5.
    double margem() const { return espacoColunas >= 0.0 ? espacoColunas / 2.0 : kMargemCelula; }
};

// A paragraph or a table of the body or of a text box.
struct Bloco {
    // Chooses the vector that `indice` points into: tabelas when true, paragrafos when false.
    // Indices are used since pointers would break when those vectors grow.
    bool tabela = false;
    int indice = 0;
};

// Position and size are in points, and the position counts from the top left corner of the page,
// not from the margins.
struct Caixa {
    double esquerda = 0.0;
    double topo = 0.0;
    double largura = 0.0;
    double altura = 0.0;
    QString nome;
    std::vector<Bloco> blocos;
    // The body block from which the box hangs: the first paragraph at or after it.
    int ancora = 0;
};

// A negative number or an empty string means that the style itself does not set the value; herda
// then asks its base.
struct Estilo {
    QString id;
    QString nome;
    QString baseadoEm;
    double tamanho = -1.0;
    QString fonte;
    int negrito = -1;
    double antes = -1.0;
    double depois = -1.0;
};

// A final line break ends the last paragraph instead of opening an empty one: "a\nb\n" gives two
// entries, "a\n\n" gives "a" and an empty one. The list is never empty, since even an empty text
// gives one empty paragraph.
QStringList paragraphTexts(const QString& texto) {
    QStringList partes = texto.split(QLatin1Char('\n'));
    if (partes.size() > 1 && partes.back().isEmpty())
        partes.removeLast();
    return partes;
}

// An empty name or a size that is not positive falls back to the same values that the style
// getters use when nothing is set.
QFont fonteDe(const QString& nome, double pontos, bool negrito) {
    QFont f(nome.isEmpty() ? QStringLiteral("Times New Roman") : nome);
    f.setPointSizeF(pontos > 0.0 ? pontos : 10.0);
    f.setBold(negrito);
    return f;
}

// A paint device of 72 dots per inch, so that measures come out in points.
QPaintDevice* dispositivoPontos() {
    // One image per thread, alive as long as the thread, so the returned pointer needs no freeing.
    // 2835 dots per metre are 72 per inch (2835 * 0.0254 = 72.009).
    thread_local QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return &img;
}

// Measures with tab stops every eight average characters. With `quebra` the text wraps at
// `largura`; without it only its own line breaks count. The huge height keeps the rectangle from
// limiting the result.
QRectF medeTexto(const QFont& fonte, const QString& texto, double largura, bool quebra) {
    QFontMetricsF fm(fonte, dispositivoPontos());
    const int tab = static_cast<int>(std::lround(8.0 * fm.averageCharWidth()));
    const int flags = Qt::TextExpandTabs | (quebra ? Qt::TextWordWrap : 0);
    return fm.boundingRect(QRectF(0.0, 0.0, largura, 1e7), flags, texto, tab);
}

// A zip package read into memory, its parts in their order.
struct Pacote {
    // The order is kept so that rewriting the package leaves the template's parts where they were;
    // new parts go to the end.
    std::vector<std::pair<QString, QByteArray>> partes;

    // The pointer is into the vector: it holds until set() adds a new part, which may move them
    // all. GeraDocx finishes with each pointer before its next set().
    QByteArray* find(const QString& nome) {
        for (auto& p : partes)
            if (p.first == nome)
                return &p.second;
        return nullptr;
    }
    void set(const QString& nome, const QByteArray& bytes) {
        if (QByteArray* p = find(nome))
            *p = bytes;
        else
            partes.emplace_back(nome, bytes);
    }
};

// Loads the whole archive, then closes it, so that the template file is not held open. On failure
// `erro` has the library's message and `pacote` may be partly filled; AbreModelo passes a local
// one for that reason.
bool leZip(const QString& caminho, Pacote& pacote, QString& erro) {
    int codigo = 0;
    const QByteArray nome = caminho.toLocal8Bit();
    zip_t* za = zip_open(nome.constData(), ZIP_RDONLY, &codigo);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, codigo);
        erro = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) {
            erro = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            return false;
        }
        const QString parte = QString::fromUtf8(st.name);
        // Entries for folders hold no data and the part names already carry their path.
        if (parte.endsWith(QLatin1Char('/')))
            continue;
        // st.size is the uncompressed size, so the buffer takes the whole part in one read. A
        // shorter read counts as failure, as a truncated part would be unusable XML.
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t lidos = zf ? zip_fread(zf, bytes.data(), st.size) : -1;
        if (zf)
            zip_fclose(zf);
        if (lidos < 0 || static_cast<zip_uint64_t>(lidos) != st.size) {
            erro = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            return false;
        }
        pacote.partes.emplace_back(parte, bytes);
    }
    // The archive was only read, so it is discarded instead of closed with a write.
    zip_discard(za);
    return true;
}

// Zips into a growing memory buffer rather than a file. The buffer's source is counted by
// reference: the archive holds one reference and this function another, and each exit path has to
// release what it still holds.
bool escreveZip(const Pacote& pacote, QByteArray& out, QString& erro) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!src) {
        erro = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
    if (!za) {
        erro = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        // A failed open does not take over the source, so it is still ours to free.
        zip_source_free(src);
        return false;
    }
    zip_error_fini(&ze);
    // zip_close releases the archive's reference. Without this extra one the buffer would be gone
    // before the finished bytes could be read back below.
    zip_source_keep(src);
    for (const auto& [nome, bytes] : pacote.partes) {
        // The bytes are not copied (the last argument is 0) and are read as late as zip_close, so
        // `pacote` must stay unchanged until then.
        zip_source_t* s =
            zip_source_buffer(za, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const QByteArray n = nome.toUtf8();
        if (!s || zip_file_add(za, n.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive owns `s` only after a successful add; on failure it must be freed here.
            if (s)
                zip_source_free(s);
            erro = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            zip_source_free(src);
            return false;
        }
    }
    // The compressing and writing happens in this call. When it fails the archive remains open and
    // still has to be discarded.
    if (zip_close(za) != 0) {
        erro = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    // The buffer's final size is known only after the close, so the source is reopened and asked
    // for it before `out` is sized.
    zip_stat_t st;
    zip_stat_init(&st);
    bool ok = zip_source_open(src) == 0;
    if (ok && zip_source_stat(src, &st) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        ok = zip_source_read(src, out.data(), st.size) == static_cast<zip_int64_t>(st.size);
    } else {
        ok = false;
    }
    if (!ok)
        erro = QString::fromLocal8Bit(zip_error_strerror(zip_source_error(src)));
    zip_source_close(src);
    zip_source_free(src);
    return ok;
}

// Keeps the slash so that a file name can be appended directly: "word/document.xml" gives "word/".
// A part at the top of the package gives an empty string.
QString pastaDe(const QString& parte) {
    const qsizetype barra = parte.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : parte.left(barra + 1);
}

} // namespace

struct CWordDocument::Dados {
    // The untouched template package. GeraDocx works on a copy, which allows it to be const and to
    // be called again after more content is added.
    Pacote modelo;
    // Empty until AbreModelo succeeds; GeraDocx takes that as the sign that there is no template.
    QString partePrincipal;
    // Section of the template, twips turned into points.
    double larguraPagina = 595.3;
    double alturaPagina = 841.9;
    double margemSuperior = 72.0;
    double margemInferior = 72.0;
    double margemEsquerda = 72.0;
    double margemDireita = 72.0;

    std::vector<Estilo> estilos;
    Estilo omissao; // the document defaults

    // Shared store for the body, the boxes, the header and the footer. The vectors below hold
    // indices into it, so entries must not be removed or reordered.
    std::vector<Paragrafo> paragrafos;
    std::vector<Tabela> tabelas;
    std::vector<Caixa> caixas;
    std::vector<Bloco> corpo;
    std::vector<int> cabecalho;
    std::vector<int> rodape;

    // The first match decides, which is why leEstilos puts paragraph styles at the front of the
    // vector.
    const Estilo* estiloPorNome(const QString& nome) const {
        for (const Estilo& e : estilos)
            if (e.nome == nome)
                return &e;
        return nullptr;
    }
    const Estilo* estiloPorId(const QString& id) const {
        for (const Estilo& e : estilos)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    // The first value that the style, its bases or the defaults set; `padrao` when none does.
    template <class T, class F> T herda(const QString& nome, F&& valor, T padrao) const {
        const Estilo* e = estiloPorNome(nome);
        // The limit of 32 steps ends the walk when styles are based on each other in a circle. An
        // unknown style name skips the loop and goes straight to the defaults.
        for (int passos = 0; e && passos < 32; ++passos) {
            if (std::optional<T> v = valor(*e))
                return *v;
            e = e->baseadoEm.isEmpty() ? nullptr : estiloPorId(e->baseadoEm);
        }
        std::optional<T> v = valor(omissao);
        return v ? *v : padrao;
    }

    int addParagrafo(const QString& texto, const QString& estilo) {
        paragrafos.push_back({texto, estilo});
        return static_cast<int>(paragrafos.size()) - 1;
    }
    // At least one column, so that the division of the width is valid: 450 points over 3 columns
    // give 150 each. Rows may be 0. Returns the index that the public methods take as `tabela`.
    int addTabela(int linhas, int colunas, double largura, int caixa) {
        Tabela t;
        t.linhas = std::max(0, linhas);
        t.colunas = std::max(1, colunas);
        t.celulas.resize(static_cast<size_t>(t.linhas * t.colunas));
        t.larguras.assign(static_cast<size_t>(t.colunas), largura / t.colunas);
        t.caixa = caixa;
        tabelas.push_back(std::move(t));
        return static_cast<int>(tabelas.size()) - 1;
    }

    void leSeccao(xmlNodePtr sectPr);
    void leEstilos(xmlNodePtr raiz);
    // Word refers to a style by its id, which may differ from the name that callers use. An
    // unknown name gives an empty string.
    QString idEstilo(const QString& nome) const {
        const Estilo* e = estiloPorNome(nome);
        return e ? e->id : QString();
    }

    // Writing.
    xmlNodePtr escreveParagrafo(xmlNodePtr pai, xmlNsPtr w, const Paragrafo& p) const;
    void escreveTabela(xmlNodePtr pai, xmlNsPtr w, const Tabela& t) const;
    void escreveBlocos(xmlNodePtr pai, xmlNsPtr w, const std::vector<Bloco>& blocos) const;
    void escreveCaixa(xmlNodePtr paragrafo, xmlNsPtr w, xmlNsPtr wp, xmlNsPtr a, xmlNsPtr wps, xmlNsPtr mc,
                      const Caixa& c, int ordem) const;
    QByteArray parteHeaderFooter(const char* raiz, const std::vector<int>& paras) const;
};

// Twips become points: a width of 11906 gives 595.3. Values missing from the section, or the whole
// section, leave the members as they were.
void CWordDocument::Dados::leSeccao(xmlNodePtr sectPr) {
    double v = 0.0;
    if (xmlNodePtr pgSz = child(sectPr, kW, "pgSz")) {
        if (attrDouble(pgSz, "w", v))
            larguraPagina = v / 20.0;
        if (attrDouble(pgSz, "h", v))
            alturaPagina = v / 20.0;
    }
    if (xmlNodePtr pgMar = child(sectPr, kW, "pgMar")) {
        // In Word a negative top or bottom margin means a fixed distance that the header or footer
        // cannot push; the distance itself is the absolute value.
        if (attrDouble(pgMar, "top", v))
            margemSuperior = std::fabs(v) / 20.0;
        if (attrDouble(pgMar, "bottom", v))
            margemInferior = std::fabs(v) / 20.0;
        if (attrDouble(pgMar, "left", v))
            margemEsquerda = v / 20.0;
        if (attrDouble(pgMar, "right", v))
            margemDireita = v / 20.0;
    }
}

namespace {

// Sets only what the properties contain, leaving the rest marked as not set. Sizes are stored in
// half points, so 24 means 12 points.
void leRunProps(xmlNodePtr rPr, Estilo& e) {
    if (!rPr)
        return;
    double v = 0.0;
    if (attrDouble(child(rPr, kW, "sz"), "val", v))
        e.tamanho = v / 2.0;
    if (xmlNodePtr f = child(rPr, kW, "rFonts")) {
        const QString ascii = attr(f, "ascii");
        if (!ascii.isEmpty())
            e.fonte = ascii;
    }
    if (xmlNodePtr b = child(rPr, kW, "b")) {
        const QString val = attr(b, "val");
        // A bare w:b element without a value means bold. An explicit off gives 0 rather than -1,
        // so that it stops the search in herda and overrides a bold base style.
        e.negrito = (val.isEmpty() || val == QLatin1String("1") || val == QLatin1String("true") ||
                     val == QLatin1String("on"))
                        ? 1
                        : 0;
    }
}

// Spacing is in twentieths of a point: 240 becomes 12. A null pPr is accepted, as child() then
// finds nothing.
void leParaProps(xmlNodePtr pPr, Estilo& e) {
    double v = 0.0;
    if (xmlNodePtr s = child(pPr, kW, "spacing")) {
        if (attrDouble(s, "before", v))
            e.antes = v / 20.0;
        if (attrDouble(s, "after", v))
            e.depois = v / 20.0;
    }
}

} // namespace

// The document defaults go to `omissao`, which herda asks last, after the chain of bases. A null
// root leaves no styles, and the getters then give Word's own values.
void CWordDocument::Dados::leEstilos(xmlNodePtr raiz) {
    estilos.clear();
    omissao = Estilo();
    if (xmlNodePtr defs = child(raiz, kW, "docDefaults")) {
        leRunProps(child(child(defs, kW, "rPrDefault"), kW, "rPr"), omissao);
        leParaProps(child(child(defs, kW, "pPrDefault"), kW, "pPr"), omissao);
    }
    for (xmlNodePtr s = raiz ? raiz->children : nullptr; s; s = s->next) {
        if (!isElement(s, kW, "style"))
            continue;
        Estilo e;
        e.id = attr(s, "styleId");
        e.nome = attr(child(s, kW, "name"), "val");
        e.baseadoEm = attr(child(s, kW, "basedOn"), "val");
        leRunProps(child(s, kW, "rPr"), e);
        leParaProps(child(s, kW, "pPr"), e);
        // A paragraph style wins over a character or table style of the same name.
        const bool paragrafo = attr(s, "type").isEmpty() || attr(s, "type") == QLatin1String("paragraph");
        // Lookups stop at the first match, so inserting at the front gives paragraph styles their
        // priority, at the price of reversing their order.
        if (paragrafo)
            estilos.insert(estilos.begin(), e);
        else
            estilos.push_back(e);
    }
}

// ---- Building -----------------------------------------------------------------------------

CWordDocument::CWordDocument() : d(std::make_unique<Dados>()) {}
CWordDocument::~CWordDocument() = default;

// Everything is read into local variables and checked before `d` is touched, so a refused template
// leaves the document as it was. A missing or unreadable styles.xml is no failure: the document
// simply has no styles.
bool CWordDocument::AbreModelo(const QString& caminho, QString& erro) {
    // The template sits in a folder the user owns, maybe the database's: a name that leads to the
    // database's files is never read.
    if (CBasesAbertas::Contem(caminho)) {
        erro = CBasesAbertas::Recusa(caminho);
        return false;
    }
    Pacote pacote;
    if (!leZip(caminho, pacote, erro))
        return false;
    // The main part is the target of the package's officeDocument relationship.
    QString principal = QStringLiteral("word/document.xml");
    if (QByteArray* rels = pacote.find(QStringLiteral("_rels/.rels"))) {
        XmlDoc doc(*rels, "rels");
        for (xmlNodePtr r = doc.root() ? doc.root()->children : nullptr; r; r = r->next) {
            if (isElement(r, kRels, "Relationship") &&
                attr(r, "Type", kRels) == QLatin1String(kRelDocumento)) {
                principal = attr(r, "Target", kRels);
                // A target may be absolute, but parts are stored without the leading slash:
                // "/word/document.xml" has to become "word/document.xml" for find().
                while (principal.startsWith(QLatin1Char('/')))
                    principal.remove(0, 1);
            }
        }
    }
    QByteArray* documento = pacote.find(principal);
    // A missing part is parsed as empty bytes, giving a null root that the test below rejects
    // together with files of another kind.
    XmlDoc doc(documento ? *documento : QByteArray(), "document.xml");
    xmlNodePtr body = child(doc.root(), kW, "body");
    if (!documento || !isElement(doc.root(), kW, "document") || !body) {
        erro = QStringLiteral("O ficheiro não é um modelo de documento Word.");
        return false;
    }
    d->modelo = std::move(pacote);
    d->partePrincipal = principal;
    xmlNodePtr sectPr = nullptr;
    // The section of the whole document is a direct child of the body; sections inside paragraphs
    // are not looked at. If there are several the last one wins, as in GeraDocx.
    for (xmlNodePtr c = body->children; c; c = c->next)
        if (isElement(c, kW, "sectPr"))
            sectPr = c;
    d->leSeccao(sectPr);
    if (QByteArray* estilos = d->modelo.find(pastaDe(principal) + QStringLiteral("styles.xml"))) {
        XmlDoc st(*estilos, "styles.xml");
        d->leEstilos(st.root());
    }
    return true;
}

double CWordDocument::GetAlturaPagina() const {
    return d->alturaPagina;
}
double CWordDocument::GetLarguraPagina() const {
    return d->larguraPagina;
}
double CWordDocument::GetMargemSuperior() const {
    return d->margemSuperior;
}
double CWordDocument::GetMargemInferior() const {
    return d->margemInferior;
}
double CWordDocument::GetMargemEsquerda() const {
    return d->margemEsquerda;
}
double CWordDocument::GetMargemDireita() const {
    return d->margemDireita;
}
// The width between the margins, in points: with the initial values, 595.3 - 72 - 72 = 451.3.
// AddTabela spreads its columns over it.
double CWordDocument::GetLarguraTexto() const {
    return d->larguraPagina - d->margemEsquerda - d->margemDireita;
}

bool CWordDocument::HasEstilo(const QString& nome) const {
    return d->estiloPorNome(nome) != nullptr;
}

// Without a value anywhere, Word's own: 10 points, Times New Roman, regular, no spacing.
double CWordDocument::GetTamanhoFonte(const QString& estilo) const {
    return d->herda<double>(
        estilo,
        [](const Estilo& e) { return e.tamanho > 0.0 ? std::optional<double>(e.tamanho) : std::nullopt; },
        10.0);
}

QString CWordDocument::GetNomeFonte(const QString& estilo) const {
    return d->herda<QString>(
        estilo,
        [](const Estilo& e) { return e.fonte.isEmpty() ? std::nullopt : std::optional<QString>(e.fonte); },
        QStringLiteral("Times New Roman"));
}

bool CWordDocument::IsNegrito(const QString& estilo) const {
    return d->herda<bool>(
        estilo,
        [](const Estilo& e) { return e.negrito >= 0 ? std::optional<bool>(e.negrito == 1) : std::nullopt; },
        false);
}

double CWordDocument::GetEspacoAntes(const QString& estilo) const {
    return d->herda<double>(
        estilo,
        [](const Estilo& e) { return e.antes >= 0.0 ? std::optional<double>(e.antes) : std::nullopt; }, 0.0);
}

double CWordDocument::GetEspacoDepois(const QString& estilo) const {
    return d->herda<double>(
        estilo,
        [](const Estilo& e) { return e.depois >= 0.0 ? std::optional<double>(e.depois) : std::nullopt; },
        0.0);
}

// Divides the wrapped height by the line spacing: 36 points at 12 per line give 3. Rounding
// absorbs small differences in the measured height, and an empty text still takes one line. The
// width is kept at 1 point or more.
int CWordDocument::ContaLinhas(const QString& texto, const QString& estilo, double largura) const {
    const QFont f = fonteDe(GetNomeFonte(estilo), GetTamanhoFonte(estilo), IsNegrito(estilo));
    const QFontMetricsF fm(f, dispositivoPontos());
    const QRectF r = medeTexto(f, texto, std::max(1.0, largura), true);
    const int linhas = static_cast<int>(std::lround(r.height() / fm.lineSpacing()));
    return std::max(1, linhas);
}

QSizeF CWordDocument::MedeTexto(const QString& texto, const QString& fonte, double pontos, double largura,
                                bool negrito) {
    return medeTexto(fonteDe(fonte, pontos, negrito), texto, largura, true).size();
}

// Each line of the text becomes a paragraph of its own, all in the same style; an empty text adds
// one empty paragraph.
void CWordDocument::AddParagrafo(const QString& texto, const QString& estilo) {
    for (const QString& parte : paragraphTexts(texto))
        d->corpo.push_back({false, d->addParagrafo(parte, estilo)});
}

// Header paragraphs share the store with the body, but their indices go to `cabecalho`, so they
// are not in the body's flow and boxes cannot hang from them.
void CWordDocument::AddParagrafoCabecalho(const QString& texto, const QString& estilo) {
    for (const QString& parte : paragraphTexts(texto))
        d->cabecalho.push_back(d->addParagrafo(parte, estilo));
}

void CWordDocument::AddParagrafoRodape(const QString& texto, const QString& estilo) {
    for (const QString& parte : paragraphTexts(texto))
        d->rodape.push_back(d->addParagrafo(parte, estilo));
}

// The column widths are fixed now, from the current page and margins. The template must therefore
// be open already, because opening one later does not resize existing tables.
int CWordDocument::AddTabela(int linhas, int colunas) {
    const int t = d->addTabela(linhas, colunas, GetLarguraTexto(), -1);
    d->corpo.push_back({true, t});
    return t;
}

// Counts the body's tables and leaves out those in boxes. Since both kinds share one numbering,
// the result is not an upper limit for table indices.
int CWordDocument::GetNumTabelas() const {
    int n = 0;
    for (const Bloco& b : d->corpo)
        n += b.tabela ? 1 : 0;
    return n;
}

// Gives the index to pass to the table methods, skipping tables in boxes; -1 when the body has no
// table.
int CWordDocument::GetUltimaTabela() const {
    for (auto it = d->corpo.rbegin(); it != d->corpo.rend(); ++it)
        if (it->tabela)
            return it->indice;
    return -1;
}

// The new box hangs from the start of the body. The returned index serves the other box methods,
// which throw std::out_of_range for an index that does not exist.
int CWordDocument::AddCaixaTexto(double esquerda, double topo, double largura, double altura,
                                 const QString& nome) {
    d->caixas.push_back({esquerda, topo, largura, altura, nome, {}, 0});
    return static_cast<int>(d->caixas.size()) - 1;
}

// Tables already in the box keep the widths they got from the old size, so the size is best set
// before AddTabelaCaixa.
void CWordDocument::SetTamanhoCaixa(int caixa, double largura, double altura) {
    d->caixas.at(static_cast<size_t>(caixa)).largura = largura;
    d->caixas.at(static_cast<size_t>(caixa)).altura = altura;
}

int CWordDocument::GetNumCaixas() const {
    return static_cast<int>(d->caixas.size());
}

QString CWordDocument::GetNomeCaixa(int caixa) const {
    return d->caixas.at(static_cast<size_t>(caixa)).nome;
}

int CWordDocument::AddTabelaCaixa(int caixa, int linhas, int colunas) {
    Caixa& c = d->caixas.at(static_cast<size_t>(caixa));
    // The table fills the box between its inner margins: a box of 200 points gives 200 - 14.4 =
    // 185.6. The minimum of 1 keeps the column widths positive in a very narrow box.
    const int t = d->addTabela(linhas, colunas, std::max(1.0, c.largura - 2 * kMargemCaixa), caixa);
    d->caixas.at(static_cast<size_t>(caixa)).blocos.push_back({true, t});
    return t;
}

void CWordDocument::AddParagrafoCaixa(int caixa, const QString& texto, const QString& estilo) {
    for (const QString& parte : paragraphTexts(texto)) {
        const int p = d->addParagrafo(parte, estilo);
        d->caixas.at(static_cast<size_t>(caixa)).blocos.push_back({false, p});
    }
}

int CWordDocument::GetNumLinhas(int tabela) const {
    return d->tabelas.at(static_cast<size_t>(tabela)).linhas;
}

int CWordDocument::GetNumColunas(int tabela) const {
    return d->tabelas.at(static_cast<size_t>(tabela)).colunas;
}

// An empty style keeps the one the cell has, so text can be replaced without losing a style given
// by SetEstiloTabela.
void CWordDocument::SetTextoCelula(int tabela, int linha, int coluna, const QString& texto,
                                   const QString& estilo) {
    Celula& c = d->tabelas.at(static_cast<size_t>(tabela)).at(linha, coluna);
    c.texto = texto;
    if (!estilo.isEmpty())
        c.estilo = estilo;
}

QString CWordDocument::GetTextoCelula(int tabela, int linha, int coluna) const {
    return d->tabelas.at(static_cast<size_t>(tabela)).at(linha, coluna).texto;
}

// Replaces the style of every cell, including those set one by one, so the exceptions must come
// after this call.
void CWordDocument::SetEstiloTabela(int tabela, const QString& estilo) {
    for (Celula& c : d->tabelas.at(static_cast<size_t>(tabela)).celulas)
        c.estilo = estilo;
}

// One height holds for all rows of the table. With AlturaAuto the height is stored but not
// written, and Word sizes the rows by their content.
void CWordDocument::SetAlturaLinhas(int tabela, double altura, ERegraAltura regra) {
    Tabela& t = d->tabelas.at(static_cast<size_t>(tabela));
    t.altura = altura;
    t.regra = regra;
}

double CWordDocument::GetAlturaLinhas(int tabela) const {
    return d->tabelas.at(static_cast<size_t>(tabela)).altura;
}

void CWordDocument::SetBordas(int tabela, bool visiveis) {
    d->tabelas.at(static_cast<size_t>(tabela)).bordas = visiveis;
}

// Changes the cell margins and not the column widths. AjustaColunas includes these margins in its
// result, so it has to run after this call.
void CWordDocument::SetEspacoColunas(int tabela, double pontos) {
    d->tabelas.at(static_cast<size_t>(tabela)).espacoColunas = pontos;
}

// Row 0 stands for the whole table; a row number outside the table changes nothing.
void CWordDocument::SetCentroVertical(int tabela, int linha) {
    Tabela& t = d->tabelas.at(static_cast<size_t>(tabela));
    for (int l = 1; l <= t.linhas; ++l) {
        if (linha != 0 && l != linha)
            continue;
        for (int c = 1; c <= t.colunas; ++c)
            t.at(l, c).centro = true;
    }
}

// Flags are only added: a second call with false does not bring a hidden edge back.
void CWordDocument::OcultaBordas(int tabela, int linha, int coluna, bool topo, bool esquerda) {
    Celula& c = d->tabelas.at(static_cast<size_t>(tabela)).at(linha, coluna);
    c.semTopo = c.semTopo || topo;
    c.semEsquerda = c.semEsquerda || esquerda;
}

// Joins a cell to the one above and drops its text, since the merged area shows the text of its
// top cell. The first row has nothing above it and is left alone.
void CWordDocument::JuntaAcima(int tabela, int linha, int coluna) {
    Tabela& t = d->tabelas.at(static_cast<size_t>(tabela));
    if (linha < 2)
        return;
    Celula& acima = t.at(linha - 1, coluna);
    // Only a free cell becomes the start. One that already belongs to a merge keeps its mark, so
    // joining row 2 and then row 3 gives 1, 2, 2: a single area of three rows.
    if (acima.vMerge == 0)
        acima.vMerge = 1;
    Celula& c = t.at(linha, coluna);
    c.vMerge = 2;
    c.texto.clear();
}

// Sets each column to its widest paragraph, measured without wrapping. Texts, styles and the
// column gap must be final by now, as later changes do not measure again.
void CWordDocument::AjustaColunas(int tabela) {
    Tabela& t = d->tabelas.at(static_cast<size_t>(tabela));
    for (int c = 1; c <= t.colunas; ++c) {
        double maximo = 0.0;
        for (int l = 1; l <= t.linhas; ++l) {
            const Celula& cel = t.at(l, c);
            if (cel.texto.isEmpty())
                continue;
            const QFont f =
                fonteDe(GetNomeFonte(cel.estilo), GetTamanhoFonte(cel.estilo), IsNegrito(cel.estilo));
            for (const QString& linha : paragraphTexts(cel.texto))
                maximo = std::max(maximo, medeTexto(f, linha, 1e6, false).width());
        }
        // A point to spare, so that rounding never wraps the widest text.
        t.larguras[static_cast<size_t>(c - 1)] = std::ceil(maximo) + 1.0 + 2.0 * t.margem();
    }
    t.ajustada = true;
}

// The width includes both cell margins. Columns count from 1, and one that does not exist throws
// std::out_of_range.
double CWordDocument::GetLarguraColuna(int tabela, int coluna) const {
    return d->tabelas.at(static_cast<size_t>(tabela)).larguras.at(static_cast<size_t>(coluna - 1));
}

// Appends the body and boxes of another document; its header and footer are left to
// CopiaCabecalhoRodape. Styles travel by name and are looked up in this document's template.
// `outro` must be a different object, since its vectors are walked while these grow.
void CWordDocument::AnexaCorpo(const CWordDocument& outro, bool novaPagina) {
    const Dados& o = *outro.d;
    const int inicio = static_cast<int>(d->corpo.size());
    const int primeiraTabela = static_cast<int>(d->tabelas.size());
    const int primeiraCaixa = static_cast<int>(d->caixas.size());
    // The other's blocks under this document's indices.
    auto copia = [&](const Bloco& b) -> Bloco {
        // Tables are copied as one run, so an offset is enough: with 3 tables here, table 1 of the
        // other becomes 4. Paragraphs are copied one at a time as blocks refer to them, and take
        // the next free index.
        if (b.tabela)
            return {true, primeiraTabela + b.indice};
        Paragrafo p = o.paragrafos[static_cast<size_t>(b.indice)];
        p.quebraAntes = false;
        d->paragrafos.push_back(p);
        return {false, static_cast<int>(d->paragrafos.size()) - 1};
    };
    // All tables are taken over, those in boxes included, so that the offset used by `copia` holds
    // for both kinds.
    for (const Tabela& t : o.tabelas) {
        d->tabelas.push_back(t);
        if (t.caixa >= 0)
            d->tabelas.back().caixa = primeiraCaixa + t.caixa;
    }
    for (const Bloco& b : o.corpo)
        d->corpo.push_back(copia(b));
    if (novaPagina) {
        // The break opens the first paragraph of the new page, or a paragraph of its own before
        // a table (two tables in a row would become one).
        if (static_cast<int>(d->corpo.size()) > inicio && !d->corpo[static_cast<size_t>(inicio)].tabela) {
            d->paragrafos[static_cast<size_t>(d->corpo[static_cast<size_t>(inicio)].indice)].quebraAntes =
                true;
        } else {
            // Also reached when the other body is empty, so a new page begins even then. The
            // paragraph goes in at `inicio`, ahead of the table just appended.
            const int p = d->addParagrafo(QString(), QString());
            d->paragrafos.back().quebraAntes = true;
            d->corpo.insert(d->corpo.begin() + inicio, Bloco{false, p});
        }
    }
    for (const Caixa& c : o.caixas) {
        Caixa nova = c;
        // The copied blocks still carry the other document's indices and are rebuilt through
        // `copia`.
        nova.blocos.clear();
        for (const Bloco& b : c.blocos)
            nova.blocos.push_back(copia(b));
        // Anchors count body blocks: appended to a body of 5 blocks, a box with anchor 0 gets 5
        // and so stays on its own page instead of moving to the first.
        nova.ancora = inicio + c.ancora;
        d->caixas.push_back(std::move(nova));
    }
}

// Replaces the header and footer instead of adding to them. The earlier paragraphs stay in the
// store, but no index leads to them, so they are not written.
void CWordDocument::CopiaCabecalhoRodape(const CWordDocument& outro) {
    const Dados& o = *outro.d;
    auto copia = [&](const std::vector<int>& de, std::vector<int>& para) {
        para.clear();
        for (int p : de) {
            d->paragrafos.push_back(o.paragrafos[static_cast<size_t>(p)]);
            para.push_back(static_cast<int>(d->paragrafos.size()) - 1);
        }
    };
    copia(o.cabecalho, d->cabecalho);
    copia(o.rodape, d->rodape);
}

// ---- Writing ------------------------------------------------------------------------------

namespace {

// Appends at the end of the parent. The order of these calls is thus the order in the XML, which
// the Word schema prescribes for many elements.
xmlNodePtr addW(xmlNodePtr pai, xmlNsPtr w, const char* nome) {
    return xmlNewChild(pai, w, XmlStr(nome), nullptr);
}

// WordprocessingML attributes carry the w prefix; setPlain is for drawings, whose attributes have
// none. libxml2 copies the value, so the local bytes may go out of scope.
void setW(xmlNodePtr n, xmlNsPtr w, const char* nome, const QString& valor) {
    const QByteArray v = valor.toUtf8();
    xmlNewNsProp(n, w, XmlStr(nome), XmlStr(v.constData()));
}

void setPlain(xmlNodePtr n, const char* nome, const QString& valor) {
    const QByteArray v = valor.toUtf8();
    xmlNewProp(n, XmlStr(nome), XmlStr(v.constData()));
}

// A hidden edge is written as "nil" and not left out, so that it overrides an edge inherited from
// the table. Widths are in eighths of a point: 4 is half a point.
void addBorda(xmlNodePtr pai, xmlNsPtr w, const char* lado, bool visivel) {
    xmlNodePtr b = addW(pai, w, lado);
    if (visivel) {
        setW(b, w, "val", QStringLiteral("single"));
        setW(b, w, "sz", QStringLiteral("4"));
        setW(b, w, "space", QStringLiteral("0"));
        setW(b, w, "color", QStringLiteral("000000"));
    } else {
        setW(b, w, "val", QStringLiteral("nil"));
    }
}

} // namespace

// Returns the paragraph so that GeraDocx can hang boxes from it. The properties have to be its
// first child, and the page break its own run before the text. Without a known style no w:pStyle
// is written, and Word uses its default one.
xmlNodePtr CWordDocument::Dados::escreveParagrafo(xmlNodePtr pai, xmlNsPtr w, const Paragrafo& p) const {
    xmlNodePtr para = addW(pai, w, "p");
    const QString id = idEstilo(p.estilo);
    if (!id.isEmpty())
        setW(addW(addW(para, w, "pPr"), w, "pStyle"), w, "val", id);
    if (p.quebraAntes)
        setW(addW(addW(para, w, "r"), w, "br"), w, "type", QStringLiteral("page"));
    if (p.texto.isEmpty())
        return para;
    xmlNodePtr run = addW(para, w, "r");
    // Tabs become w:tab elements between the pieces: "a\tb" gives a, tab, b, and a leading tab
    // gives an empty first piece that writes nothing.
    const QStringList partes = p.texto.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i > 0)
            addW(run, w, "tab");
        if (partes[i].isEmpty())
            continue;
        const QByteArray texto = partes[i].toUtf8();
        // xmlNewTextChild escapes characters such as & and <, which xmlNewChild would take as
        // markup. Preserving space keeps blanks at the ends of a piece, which Word would drop
        // otherwise.
        xmlNodePtr t = xmlNewTextChild(run, w, XmlStr("t"), XmlStr(texto.constData()));
        xmlNodeSetSpacePreserve(t, 1);
    }
    return para;
}

// Writes properties, grid and rows in the order of the schema; moving the calls that build tblPr
// or tcPr can make Word reject the file. Widths go out in twips.
void CWordDocument::Dados::escreveTabela(xmlNodePtr pai, xmlNsPtr w, const Tabela& t) const {
    xmlNodePtr tbl = addW(pai, w, "tbl");
    xmlNodePtr tblPr = addW(tbl, w, "tblPr");
    double total = 0.0;
    for (double l : t.larguras)
        total += l;
    xmlNodePtr tblW = addW(tblPr, w, "tblW");
    // A fitted table leaves its width to Word (0 with type "auto"), with the measured columns as
    // the starting grid. Otherwise the total is fixed and the columns cannot move with the text.
    setW(tblW, w, "w", num(t.ajustada ? 0 : twips(total)));
    setW(tblW, w, "type", t.ajustada ? QStringLiteral("auto") : QStringLiteral("dxa"));
    xmlNodePtr bordas = addW(tblPr, w, "tblBorders");
    for (const char* lado : {"top", "left", "bottom", "right", "insideH", "insideV"})
        addBorda(bordas, w, lado, t.bordas);
    setW(addW(tblPr, w, "tblLayout"), w, "type",
         t.ajustada ? QStringLiteral("autofit") : QStringLiteral("fixed"));
    xmlNodePtr mar = addW(tblPr, w, "tblCellMar");
    for (const char* lado : {"left", "right"}) {
        xmlNodePtr m = addW(mar, w, lado);
        setW(m, w, "w", num(twips(t.margem())));
        setW(m, w, "type", QStringLiteral("dxa"));
    }
    setW(addW(tblPr, w, "tblLook"), w, "val", QStringLiteral("0000"));
    xmlNodePtr grid = addW(tbl, w, "tblGrid");
    for (double l : t.larguras)
        setW(addW(grid, w, "gridCol"), w, "w", num(twips(l)));
    for (int l = 1; l <= t.linhas; ++l) {
        xmlNodePtr tr = addW(tbl, w, "tr");
        // Without a w:trHeight the row is as high as its content, which is what AlturaAuto means.
        if (t.regra != CWordDocument::AlturaAuto) {
            xmlNodePtr h = addW(addW(tr, w, "trPr"), w, "trHeight");
            setW(h, w, "val", num(twips(t.altura)));
            setW(h, w, "hRule",
                 t.regra == CWordDocument::AlturaExacta ? QStringLiteral("exact")
                                                        : QStringLiteral("atLeast"));
        }
        for (int c = 1; c <= t.colunas; ++c) {
            const Celula& cel = t.at(l, c);
            xmlNodePtr tc = addW(tr, w, "tc");
            xmlNodePtr tcPr = addW(tc, w, "tcPr");
            xmlNodePtr tcW = addW(tcPr, w, "tcW");
            setW(tcW, w, "w", num(twips(t.larguras[static_cast<size_t>(c - 1)])));
            setW(tcW, w, "type", QStringLiteral("dxa"));
            // "restart" opens a vertical merge; the element without a value continues the one
            // above. Merged cells are still written, because each row needs its full number of
            // cells.
            if (cel.vMerge == 1)
                setW(addW(tcPr, w, "vMerge"), w, "val", QStringLiteral("restart"));
            else if (cel.vMerge == 2)
                addW(tcPr, w, "vMerge");
            if (cel.semTopo || cel.semEsquerda) {
                xmlNodePtr b = addW(tcPr, w, "tcBorders");
                if (cel.semTopo)
                    addBorda(b, w, "top", false);
                if (cel.semEsquerda)
                    addBorda(b, w, "left", false);
            }
            if (cel.centro)
                setW(addW(tcPr, w, "vAlign"), w, "val", QStringLiteral("center"));
            // A cell has to contain a paragraph even when empty; paragraphTexts always gives at
            // least one entry, which guarantees it.
            const QStringList partes = paragraphTexts(cel.texto);
            for (const QString& parte : partes)
                escreveParagrafo(tc, w, {parte, cel.estilo});
        }
    }
}

// Writes the content of a text box. GeraDocx has its own loop for the body because it must
// remember the node of each paragraph.
void CWordDocument::Dados::escreveBlocos(xmlNodePtr pai, xmlNsPtr w, const std::vector<Bloco>& blocos) const {
    for (const Bloco& b : blocos) {
        if (b.tabela)
            escreveTabela(pai, w, tabelas[static_cast<size_t>(b.indice)]);
        else
            escreveParagrafo(pai, w, paragrafos[static_cast<size_t>(b.indice)]);
    }
    // A table is never the last thing of a story.
    if (blocos.empty() || blocos.back().tabela)
        addW(pai, w, "p");
}

// Appends the box as one more run of `paragrafo`, so the paragraph's own content must be written
// first. The children of the anchor and of the shape follow the order of the schema. `ordem` is
// the box's index and keeps the boxes distinct.
void CWordDocument::Dados::escreveCaixa(xmlNodePtr paragrafo, xmlNsPtr w, xmlNsPtr wp, xmlNsPtr a,
                                        xmlNsPtr wps, xmlNsPtr mc, const Caixa& c, int ordem) const {
    xmlNodePtr run = addW(paragrafo, w, "r");
    xmlNodePtr alt = xmlNewChild(run, mc, XmlStr("AlternateContent"), nullptr);
    xmlNodePtr escolha = xmlNewChild(alt, mc, XmlStr("Choice"), nullptr);
    // Requires names a prefix, not a URI. ensureNs may have picked another one than "wps", so it
    // is read from the namespace itself.
    setPlain(escolha, "Requires", QString::fromUtf8(reinterpret_cast<const char*>(wps->prefix)));
    xmlNodePtr desenho = addW(escolha, w, "drawing");
    xmlNodePtr ancora = xmlNewChild(desenho, wp, XmlStr("anchor"), nullptr);
    for (const char* d : {"distT", "distB", "distL", "distR"})
        setPlain(ancora, d, QStringLiteral("0"));
    setPlain(ancora, "simplePos", QStringLiteral("0"));
    // Grows with the index, so where boxes overlap the later one lies in front.
    setPlain(ancora, "relativeHeight", num(251659264LL + ordem));
    // In front of the text.
    setPlain(ancora, "behindDoc", QStringLiteral("0"));
    setPlain(ancora, "locked", QStringLiteral("0"));
    setPlain(ancora, "layoutInCell", QStringLiteral("1"));
    setPlain(ancora, "allowOverlap", QStringLiteral("1"));
    xmlNodePtr simples = xmlNewChild(ancora, wp, XmlStr("simplePos"), nullptr);
    setPlain(simples, "x", QStringLiteral("0"));
    setPlain(simples, "y", QStringLiteral("0"));
    xmlNodePtr h = xmlNewChild(ancora, wp, XmlStr("positionH"), nullptr);
    // Both offsets count from the edge of the page, so the paragraph it hangs from decides the
    // page but not the place: 72 points give 914400 from the left edge.
    setPlain(h, "relativeFrom", QStringLiteral("page"));
    const QByteArray x = num(emu(c.esquerda)).toUtf8();
    xmlNewChild(h, wp, XmlStr("posOffset"), XmlStr(x.constData()));
    xmlNodePtr v = xmlNewChild(ancora, wp, XmlStr("positionV"), nullptr);
    setPlain(v, "relativeFrom", QStringLiteral("page"));
    const QByteArray y = num(emu(c.topo)).toUtf8();
    xmlNewChild(v, wp, XmlStr("posOffset"), XmlStr(y.constData()));
    xmlNodePtr extent = xmlNewChild(ancora, wp, XmlStr("extent"), nullptr);
    setPlain(extent, "cx", num(emu(c.largura)));
    setPlain(extent, "cy", num(emu(c.altura)));
    xmlNodePtr efeito = xmlNewChild(ancora, wp, XmlStr("effectExtent"), nullptr);
    for (const char* l : {"l", "t", "r", "b"})
        setPlain(efeito, l, QStringLiteral("0"));
    xmlNewChild(ancora, wp, XmlStr("wrapNone"), nullptr);
    xmlNodePtr docPr = xmlNewChild(ancora, wp, XmlStr("docPr"), nullptr);
    // Drawing ids should not repeat within a document; each box gets its own from its index.
    setPlain(docPr, "id", num(1000 + ordem));
    setPlain(docPr, "name", c.nome);
    xmlNewChild(ancora, wp, XmlStr("cNvGraphicFramePr"), nullptr);
    xmlNodePtr grafico = xmlNewChild(ancora, a, XmlStr("graphic"), nullptr);
    xmlNodePtr dados = xmlNewChild(grafico, a, XmlStr("graphicData"), nullptr);
    setPlain(dados, "uri", QString::fromLatin1(kWps));
    xmlNodePtr forma = xmlNewChild(dados, wps, XmlStr("wsp"), nullptr);
    setPlain(xmlNewChild(forma, wps, XmlStr("cNvSpPr"), nullptr), "txBox", QStringLiteral("1"));
    xmlNodePtr spPr = xmlNewChild(forma, wps, XmlStr("spPr"), nullptr);
    xmlNodePtr xfrm = xmlNewChild(spPr, a, XmlStr("xfrm"), nullptr);
    xmlNodePtr off = xmlNewChild(xfrm, a, XmlStr("off"), nullptr);
    setPlain(off, "x", QStringLiteral("0"));
    setPlain(off, "y", QStringLiteral("0"));
    // The same size as in the extent above: that one reserves the place in the layout, this one
    // draws the shape. They must be changed together.
    xmlNodePtr ext = xmlNewChild(xfrm, a, XmlStr("ext"), nullptr);
    setPlain(ext, "cx", num(emu(c.largura)));
    setPlain(ext, "cy", num(emu(c.altura)));
    xmlNodePtr geom = xmlNewChild(spPr, a, XmlStr("prstGeom"), nullptr);
    setPlain(geom, "prst", QStringLiteral("rect"));
    xmlNewChild(geom, a, XmlStr("avLst"), nullptr);
    // The white fill hides body text that runs beneath the box, which is needed because wrapNone
    // lets the text flow under it.
    setPlain(xmlNewChild(xmlNewChild(spPr, a, XmlStr("solidFill"), nullptr), a, XmlStr("srgbClr"), nullptr),
             "val", QStringLiteral("FFFFFF"));
    xmlNodePtr linha = xmlNewChild(spPr, a, XmlStr("ln"), nullptr);
    setPlain(linha, "w", QStringLiteral("6350"));
    setPlain(xmlNewChild(xmlNewChild(linha, a, XmlStr("solidFill"), nullptr), a, XmlStr("srgbClr"), nullptr),
             "val", QStringLiteral("000000"));
    xmlNodePtr txbx = xmlNewChild(forma, wps, XmlStr("txbx"), nullptr);
    // A box holds paragraphs and tables just like the body, so the same writer serves.
    escreveBlocos(addW(txbx, w, "txbxContent"), w, c.blocos);
    xmlNodePtr bodyPr = xmlNewChild(forma, wps, XmlStr("bodyPr"), nullptr);
    setPlain(bodyPr, "rot", QStringLiteral("0"));
    setPlain(bodyPr, "vert", QStringLiteral("horz"));
    setPlain(bodyPr, "wrap", QStringLiteral("square"));
    for (const char* ins : {"lIns", "rIns"})
        setPlain(bodyPr, ins, num(emu(kMargemCaixa)));
    for (const char* ins : {"tIns", "bIns"})
        setPlain(bodyPr, ins, num(emu(kMargemCaixa / 2.0)));
    setPlain(bodyPr, "anchor", QStringLiteral("t"));
    // The box keeps the size given by the caller; text that does not fit does not enlarge it.
    xmlNewChild(bodyPr, a, XmlStr("noAutofit"), nullptr);
}

// Makes a complete part with `raiz` ("hdr" or "ftr") as its root. The w namespace has to be
// declared on a node, so the root is made first and put into it afterwards.
QByteArray CWordDocument::Dados::parteHeaderFooter(const char* raiz, const std::vector<int>& paras) const {
    XmlDoc doc;
    doc.doc = xmlNewDoc(XmlStr("1.0"));
    xmlNodePtr r = xmlNewDocNode(doc.doc, nullptr, XmlStr(raiz), nullptr);
    xmlDocSetRootElement(doc.doc, r);
    xmlNsPtr w = xmlNewNs(r, XmlStr(kW), XmlStr("w"));
    xmlNewNs(r, XmlStr(kR), XmlStr("r"));
    xmlSetNs(r, w);
    for (int p : paras)
        escreveParagrafo(r, w, paragrafos[static_cast<size_t>(p)]);
    // A header or footer needs at least one block, so an empty list still gives an empty
    // paragraph.
    if (paras.empty())
        addW(r, w, "p");
    return doc.dump();
}

// Works on a copy of the template and changes the main part, its relationships and the content
// types, which all have to agree. On failure `erro` says why and `docx` must not be used.
bool CWordDocument::GeraDocx(QByteArray& docx, QString& erro) const {
    if (d->partePrincipal.isEmpty()) {
        erro = QStringLiteral("Documento sem modelo.");
        return false;
    }
    Pacote pacote = d->modelo;
    const QString pasta = pastaDe(d->partePrincipal);

    // The main part: the template's root and section, our body.
    XmlDoc documento(*pacote.find(d->partePrincipal), "document.xml");
    // Root and body are known to exist: AbreModelo parsed the same bytes and refused a template
    // without them.
    xmlNodePtr raiz = documento.root();
    xmlNodePtr body = child(raiz, kW, "body");
    xmlNsPtr w = ensureNs(documento.doc, raiz, kW, "w");
    xmlNsPtr rNs = ensureNs(documento.doc, raiz, kR, "r");
    xmlNsPtr wp = ensureNs(documento.doc, raiz, kWp, "wp");
    xmlNsPtr a = ensureNs(documento.doc, raiz, kA, "a");
    xmlNsPtr wps = ensureNs(documento.doc, raiz, kWps, "wps");
    xmlNsPtr mc = ensureNs(documento.doc, raiz, kMc, "mc");
    // The body keeps only the template's section, which goes last again below.
    xmlNodePtr sectPr = nullptr;
    for (xmlNodePtr c = body->children; c; c = c->next)
        if (isElement(c, kW, "sectPr"))
            sectPr = c;
    // The section is taken out before the body is emptied, otherwise it would be freed with the
    // rest. A template without one gets a new, empty section to carry the header and footer.
    if (sectPr)
        xmlUnlinkNode(sectPr);
    else
        sectPr = xmlNewNode(w, XmlStr("sectPr"));
    while (body->children) {
        xmlNodePtr c = body->children;
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    // Each floating box hangs from the first paragraph at or after its block (the body's first
    // paragraph for a document of one page), made at the top when the body has none.
    std::vector<xmlNodePtr> nos(d->corpo.size(), nullptr);
    bool temParagrafo = false;
    for (const Bloco& b : d->corpo)
        temParagrafo = temParagrafo || !b.tabela;
    // Made before the blocks so that it comes first in the body. The entries of `nos` are null for
    // tables and hold the node for paragraphs.
    xmlNodePtr topo = (!temParagrafo && !d->caixas.empty()) ? addW(body, w, "p") : nullptr;
    for (size_t i = 0; i < d->corpo.size(); ++i) {
        const Bloco& b = d->corpo[i];
        if (b.tabela)
            d->escreveTabela(body, w, d->tabelas[static_cast<size_t>(b.indice)]);
        else
            nos[i] = d->escreveParagrafo(body, w, d->paragrafos[static_cast<size_t>(b.indice)]);
    }
    // Same rule as in escreveBlocos: a body that is empty or ends with a table needs a closing
    // paragraph.
    if (d->corpo.empty() || d->corpo.back().tabela)
        addW(body, w, "p");
    // Searches forward from the block, then backward, then takes the paragraph made at the top.
    // With table, paragraph, table and anchor 2 nothing follows, so the search goes back to block
    // 1.
    auto ancora = [&](int bloco) {
        for (size_t i = static_cast<size_t>(std::max(0, bloco)); i < nos.size(); ++i)
            if (nos[i])
                return nos[i];
        for (size_t i = std::min(nos.size(), static_cast<size_t>(std::max(0, bloco))); i-- > 0;)
            if (nos[i])
                return nos[i];
        return topo ? topo : child(body, kW, "p");
    };
    // Boxes come after the whole body, since each one is added to a paragraph that must exist
    // already.
    for (size_t i = 0; i < d->caixas.size(); ++i)
        d->escreveCaixa(ancora(d->caixas[i].ancora), w, wp, a, wps, mc, d->caixas[i], static_cast<int>(i));
    // Our page header and footer in place of the template's.
    for (xmlNodePtr c = sectPr->children; c;) {
        // The next node is taken before the current one is freed, as its links are gone
        // afterwards.
        xmlNodePtr next = c->next;
        if (isElement(c, kW, "headerReference") || isElement(c, kW, "footerReference")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    xmlNodePtr refRodape = xmlNewNode(w, XmlStr("footerReference"));
    setW(refRodape, w, "type", QStringLiteral("default"));
    // This id and the header's must equal those in the relationships below; they are the only link
    // between the section and the two parts.
    xmlNewNsProp(refRodape, rNs, XmlStr("id"), XmlStr("rIdOrvoRodape"));
    xmlNodePtr refCabecalho = xmlNewNode(w, XmlStr("headerReference"));
    setW(refCabecalho, w, "type", QStringLiteral("default"));
    xmlNewNsProp(refCabecalho, rNs, XmlStr("id"), XmlStr("rIdOrvoCabecalho"));
    if (sectPr->children) {
        // The references have to open the section, before the page size. The footer goes in front
        // of the first child and the header in front of the footer, giving header, footer, then
        // the template's settings.
        xmlAddPrevSibling(sectPr->children, refRodape);
        xmlAddPrevSibling(refRodape, refCabecalho);
    } else {
        xmlAddChild(sectPr, refCabecalho);
        xmlAddChild(sectPr, refRodape);
    }
    // The section has to be the last child of the body, so it returns after all blocks.
    xmlAddChild(body, sectPr);
    pacote.set(d->partePrincipal, documento.dump());
    pacote.set(pasta + QLatin1String(kParteCabecalho), d->parteHeaderFooter("hdr", d->cabecalho));
    pacote.set(pasta + QLatin1String(kParteRodape), d->parteHeaderFooter("ftr", d->rodape));

    // The main part's relationships.
    const QString nomeRels =
        pasta + QStringLiteral("_rels/") + d->partePrincipal.mid(pasta.size()) + QStringLiteral(".rels");
    {
        // The relationships of "word/document.xml" are in "word/_rels/document.xml.rels". Those of
        // the template are kept, because styles and other parts are reached through them.
        XmlDoc rels;
        if (QByteArray* bytes = pacote.find(nomeRels))
            rels.doc = xmlReadMemory(bytes->constData(), static_cast<int>(bytes->size()), "rels", nullptr,
                                     kParseOpcoes);
        // Missing or unreadable relationships are replaced by a new, empty list. A tree without a
        // root is freed first, as the pointer is about to be overwritten.
        if (!rels.root()) {
            if (rels.doc)
                xmlFreeDoc(rels.doc);
            rels.doc = xmlNewDoc(XmlStr("1.0"));
            xmlNodePtr r = xmlNewDocNode(rels.doc, nullptr, XmlStr("Relationships"), nullptr);
            xmlSetNs(r, xmlNewNs(r, XmlStr(kRels), nullptr));
            xmlDocSetRootElement(rels.doc, r);
        }
        xmlNodePtr r = rels.root();
        // Targets are relative to the main part's folder, so the bare file names are right here,
        // whereas the content types below need the full path.
        for (const auto& [id, tipo, alvo] : {std::tuple{"rIdOrvoCabecalho", kRelCabecalho, kParteCabecalho},
                                             std::tuple{"rIdOrvoRodape", kRelRodape, kParteRodape}}) {
            xmlNodePtr rel = xmlNewChild(r, r->ns, XmlStr("Relationship"), nullptr);
            xmlNewProp(rel, XmlStr("Id"), XmlStr(id));
            xmlNewProp(rel, XmlStr("Type"), XmlStr(tipo));
            xmlNewProp(rel, XmlStr("Target"), XmlStr(alvo));
        }
        pacote.set(nomeRels, rels.dump());
    }

    // Content types: the main part is a document, no longer a template.
    {
        QByteArray* bytes = pacote.find(QStringLiteral("[Content_Types].xml"));
        XmlDoc tipos(bytes ? *bytes : QByteArray(), "types");
        xmlNodePtr r = tipos.root();
        // Covers both a missing part and one that cannot be parsed. Nothing has been zipped at
        // this point.
        if (!r) {
            erro = QStringLiteral("O modelo não tem '[Content_Types].xml'.");
            return false;
        }
        const QString principal = QLatin1Char('/') + d->partePrincipal;
        bool marcado = false;
        for (xmlNodePtr c = r->children; c; c = c->next) {
            if (isElement(c, kTypes, "Override") && attr(c, "PartName", kTypes) == principal) {
                // Replaces the type that the template declares. Word would otherwise see a
                // template inside a file saved as a document.
                xmlSetProp(c, XmlStr("ContentType"), XmlStr(kTipoDocumento));
                marcado = true;
            }
        }
        const QByteArray principalUtf8 = principal.toUtf8();
        // The main part had no entry of its own, so one is added; part names here begin with a
        // slash.
        if (!marcado) {
            xmlNodePtr o = xmlNewChild(r, r->ns, XmlStr("Override"), nullptr);
            xmlNewProp(o, XmlStr("PartName"), XmlStr(principalUtf8.constData()));
            xmlNewProp(o, XmlStr("ContentType"), XmlStr(kTipoDocumento));
        }
        for (const auto& [parte, tipo] :
             {std::pair{kParteCabecalho, kTipoCabecalho}, std::pair{kParteRodape, kTipoRodape}}) {
            const QByteArray nome = (QLatin1Char('/') + pasta + QLatin1String(parte)).toUtf8();
            xmlNodePtr o = xmlNewChild(r, r->ns, XmlStr("Override"), nullptr);
            xmlNewProp(o, XmlStr("PartName"), XmlStr(nome.constData()));
            xmlNewProp(o, XmlStr("ContentType"), XmlStr(tipo));
        }
        pacote.set(QStringLiteral("[Content_Types].xml"), tipos.dump());
    }
    return escreveZip(pacote, docx, erro);
}

// The file is built completely in memory before the path is used, so a failure while building
// leaves an existing file untouched. Any result other than Gravado counts as failure.
bool CWordDocument::Grava(const QString& caminho, QString& erro) const {
    QByteArray docx;
    if (!GeraDocx(docx, erro))
        return false;
    return CFicheiroSaida::Grava(caminho, docx, erro) == CFicheiroSaida::Gravado;
}
