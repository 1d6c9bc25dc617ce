/*
 * Loads every entry of a zip into memory on construction, then evaluates XPath expressions on
 * those entries as XML. Numero, Texto and Conta all go through Avalia, which asks Doc for the
 * parsed tree; Doc parses an entry at its first query and keeps the tree in docs until the
 * destructor. When the archive does not open, aberto stays false and partes empty. A query on an
 * absent or unparsable entry gives an empty text or 0, so a test that expects 0 should also check
 * Tem.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <zip.h>

#include <map>
#include <string>

// Reads the parts of a .docx (or any zip) and answers XPath questions on its XML parts, with the
// prefixes w, r, wp, a, wps, mc, pr (package relationships) and ct (content types) registered.
class DocxLeitor {
public:
    explicit DocxLeitor(const QString& caminho) {
        int erro = 0;
        zip_t* za = zip_open(caminho.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
        if (!za)
            return;
        const zip_int64_t n = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
            QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
            zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
            if (zf) {
                zip_fread(zf, bytes.data(), st.size);
                zip_fclose(zf);
            }
            partes[st.name] = bytes;
        }
        // Closes the archive without writing anything. aberto turns true only here, after the loop
        // has gone through the entries.
        zip_discard(za);
        aberto = true;
    }
    ~DocxLeitor() {
        // docs can hold null for a part that did not parse; xmlFreeDoc accepts null.
        for (auto& [nome, doc] : docs)
            xmlFreeDoc(doc);
    }
    // A copy would hold the same tree pointers and free them a second time.
    DocxLeitor(const DocxLeitor&) = delete;
    DocxLeitor& operator=(const DocxLeitor&) = delete;

    bool Tem(const std::string& parte) const { return partes.count(parte) > 0; }
    // An absent part and an empty one both come back empty; Tem tells them apart.
    QByteArray Parte(const std::string& parte) const {
        auto it = partes.find(parte);
        return it == partes.end() ? QByteArray() : it->second;
    }

    // The number of nodes, or the value, of an XPath expression on a part.
    double Numero(const std::string& parte, const char* xpath) {
        return Avalia(parte, xpath, true).toDouble();
    }
    QString Texto(const std::string& parte, const char* xpath) { return Avalia(parte, xpath, false); }
    // Wraps the expression, so "//w:p" is evaluated as "count(//w:p)"; it must therefore select
    // nodes, not give a number or a text.
    int Conta(const std::string& parte, const char* xpath) {
        return static_cast<int>(Numero(parte, (std::string("count(") + xpath + ")").c_str()));
    }

    bool aberto = false;
    std::map<std::string, QByteArray> partes;

private:
    QString Avalia(const std::string& parte, const char* xpath, bool numero) {
        xmlDocPtr doc = Doc(parte);
        if (!doc)
            return QString();
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        const std::pair<const char*, const char*> ns[] = {
            {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
            {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
            {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
            {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
            {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
            {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
            {"pr", "http://schemas.openxmlformats.org/package/2006/relationships"},
            {"ct", "http://schemas.openxmlformats.org/package/2006/content-types"}};
        for (const auto& [p, h] : ns)
            xmlXPathRegisterNs(ctx, reinterpret_cast<const xmlChar*>(p), reinterpret_cast<const xmlChar*>(h));
        xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
        QString out;
        if (r) {
            if (numero) {
                out = QString::number(xmlXPathCastToNumber(r), 'g', 17);
            } else {
                // For a node set this is the text of its first node in document order. libxml2
                // allocates the string, so it is freed once fromUtf8 has copied it.
                xmlChar* s = xmlXPathCastToString(r);
                out = QString::fromUtf8(reinterpret_cast<const char*>(s));
                xmlFree(s);
            }
            xmlXPathFreeObject(r);
        }
        xmlXPathFreeContext(ctx);
        return out;
    }
    // A failed parse is cached as null too and is not tried again. Changing partes after a part's
    // first query has no effect on later queries.
    xmlDocPtr Doc(const std::string& parte) {
        auto it = docs.find(parte);
        if (it != docs.end())
            return it->second;
        const QByteArray bytes = Parte(parte);
        xmlDocPtr doc = bytes.isEmpty() ? nullptr
                                        : xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()),
                                                        parte.c_str(), nullptr, XML_PARSE_NONET);
        docs[parte] = doc;
        return doc;
    }

    std::map<std::string, xmlDocPtr> docs;
};
