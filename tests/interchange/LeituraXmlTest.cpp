// The reading of the platforms' XML files against what would cost the parser out of all proportion:
// files over the size limit, elements with very many attributes, huge names, millions of nodes.
// Each is refused with its reason; what the platforms' files hold passes.

#include "interchange/VerificacaoXml.h"
#include "interchange/XmlDocumento.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

QByteArray XmlComAtributos(int n, const QByteArray& nome = "a") {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ENTIDADES><Sala";
    for (int i = 0; i < n; ++i)
        xml += ' ' + nome + QByteArray::number(i) + "=\"v\"";
    return xml + "><Nome>S</Nome></Sala></ENTIDADES>";
}

QByteArray XmlEmUtf16(const QByteArray& utf8) {
    QStringEncoder codificador(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return codificador.encode(QString::fromUtf8(utf8).replace(
        QStringLiteral("version=\"1.0\""), QStringLiteral("version=\"1.0\" encoding=\"UTF-16\"")));
}

QByteArray XmlDeElementos(qint64 n) {
    QByteArray xml = "<R>";
    xml.reserve(n * 4 + 8);
    for (qint64 i = 0; i < n; ++i)
        xml += "<a/>";
    return xml + "</R>";
}

} // namespace

TEST(LeituraXml, WhatWouldCostTheParserOutOfProportionIsRefusedWithItsReason) {
    const QByteArray comprido(CVerificacaoXml::MaxNome + 1, 'n');
    const QByteArray justo(CVerificacaoXml::MaxNome, 'n');
    struct Caso {
        const char* descricao;
        QByteArray xml;
        QString razao; // empty: read
    };
    const Caso casos[] = {
        {"200000 attributes on one element (2.4 MB)", XmlComAtributos(200000),
         QStringLiteral("O elemento Sala da linha 2 tem mais de 256 atributos.")},
        {"one attribute too many", XmlComAtributos(CVerificacaoXml::MaxAtributos + 1),
         QStringLiteral("O elemento Sala da linha 2 tem mais de 256 atributos.")},
        {"as many attributes as allowed", XmlComAtributos(CVerificacaoXml::MaxAtributos), QString()},
        {"the same in UTF-16", XmlEmUtf16(XmlComAtributos(CVerificacaoXml::MaxAtributos + 1)),
         QStringLiteral("O elemento Sala da linha 2 tem mais de 256 atributos.")},
        {"attributes inside a comment or a CDATA section count for nothing",
         "<R><!-- " + XmlComAtributos(300) + " --><![CDATA[" + XmlComAtributos(300) +
             "]]><S v='a>b c=1'/></R>",
         QString()},
        {"an element name too long", "<R>\n\n<" + comprido + "/></R>",
         QStringLiteral("Um nome da linha 3 tem mais de 1000 caracteres.")},
        {"an attribute name too long", "<R " + comprido + "='1'/>",
         QStringLiteral("Um nome da linha 1 tem mais de 1000 caracteres.")},
        {"an end tag's name too long", "<R></" + comprido + ">",
         QStringLiteral("Um nome da linha 1 tem mais de 1000 caracteres.")},
        {"a name as long as allowed", "<" + justo + "/>", QString()},
        {"a name of 1000 two-byte characters",
         "<" + QString(CVerificacaoXml::MaxNome, QChar(0xE7)).toUtf8() + "/>", QString()},
        {"millions of tiny elements", XmlDeElementos(CVerificacaoXml::MaxNos),
         QStringLiteral("O ficheiro tem mais de 2000000 elementos e textos.")},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.xml);
        f.close();
        CXmlDocumento documento;
        QString razao;
        const bool lido = documento.Carrega(caminho, razao);
        EXPECT_EQ(lido, c.razao.isEmpty()) << razao.toStdString();
        if (!c.razao.isEmpty()) {
            EXPECT_EQ(razao, c.razao);
            EXPECT_EQ(documento.Get(), nullptr);
        }
        EXPECT_FALSE(documento.IsInterrompida());
    }
}

TEST(LeituraXml, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("grande.xml"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A sparse file: a byte of it read would be a zero, never a document.
    ASSERT_TRUE(f.resize(CXmlDocumento::TamanhoMaximo + 1024 * 1024));
    f.close();
    CXmlDocumento documento;
    QString razao;
    int andamentos = 0;
    EXPECT_FALSE(documento.Carrega(caminho, razao, [&](const SAndamentoLeitura&) {
        ++andamentos;
        return true;
    }));
    EXPECT_EQ(razao, QStringLiteral("O ficheiro tem 33,0 MB; só são lidos ficheiros até 32,0 MB."));
    EXPECT_EQ(andamentos, 0) << "nothing was read";
}

// A read reports its way and stops when asked to, in each of its parts.
TEST(LeituraXml, AReadStopsWhenItsProgressSaysSo) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 3 MB: several blocks read, a million units looked at, thousands of elements parsed.
    QByteArray xml = "<ENTIDADES>";
    for (int i = 0; xml.size() < 3 * 1024 * 1024; ++i)
        xml += "<Sala><Codigo>" + QByteArray::number(i) + "</Codigo></Sala>\n";
    f.write(xml + "</ENTIDADES>");
    f.close();

    std::vector<qint64> feitos;
    qint64 total = 0;
    CXmlDocumento documento;
    QString razao;
    ASSERT_TRUE(documento.Carrega(caminho, razao, [&](const SAndamentoLeitura& a) {
        feitos.push_back(a.feitos);
        total = a.total;
        return true;
    }));
    ASSERT_GT(feitos.size(), 6u);
    EXPECT_TRUE(std::is_sorted(feitos.begin(), feitos.end()));
    EXPECT_LE(feitos.back(), total);
    EXPECT_GT(feitos.back(), total / 2) << "the parse reports too";

    // Stopped at each report in turn: the first while reading, then while looking, then parsing.
    for (size_t paragem : {size_t{0}, feitos.size() / 2, feitos.size() - 1}) {
        SCOPED_TRACE(paragem);
        size_t n = 0;
        EXPECT_FALSE(
            documento.Carrega(caminho, razao, [&](const SAndamentoLeitura&) { return n++ < paragem; }));
        EXPECT_TRUE(documento.IsInterrompida());
        EXPECT_TRUE(razao.isEmpty());
        EXPECT_EQ(documento.Get(), nullptr);
    }
}
