// The reading of the platforms' XML files against what would cost the parser out of all proportion:
// files over the size limit, elements with very many attributes, huge names, millions of nodes.
// Each is refused with its reason; what the platforms' files hold passes.

#include "interchange/VerificacaoXml.h"
#include "interchange/XmlDocumento.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libxml/dict.h>

#include <algorithm>
#include <vector>

namespace {

// The bytes as the file f.xml of the folder; its path (empty when it cannot be written).
QString EscreveXml(const QTemporaryDir& pasta, const QByteArray& xml) {
    const QString caminho = pasta.filePath(QStringLiteral("f.xml"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size())
        return QString();
    return caminho;
}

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

// An element's start tag declaring n namespace prefixes from `primeiro` on.
QByteArray ComPrefixos(const QByteArray& nome, int primeiro, int n) {
    QByteArray xml = "<" + nome;
    for (int i = primeiro; i < primeiro + n; ++i)
        xml += " xmlns:p" + QByteArray::number(i) + "='urn:" + QByteArray::number(i) + "'";
    return xml;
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
        {"an element's prefixes leave the scope with it",
         ComPrefixos("R", 0, 32) + ">" + ComPrefixos("A", 32, 32) + "/>" + ComPrefixos("B", 64, 32) +
             "><p0:C " + "p95:d='1'/></B></R>",
         QString()},
        {"one prefix more in scope",
         ComPrefixos("R", 0, 32) + ">" + ComPrefixos("A", 32, 32) + "/>\n" + ComPrefixos("B", 64, 32) + ">" +
             ComPrefixos("C", 96, 1) + "/></B></R>",
         QStringLiteral(
             "O elemento C da linha 2 tem mais de 64 prefixos de espaço de nomes declarados em si e "
             "nos elementos que o contêm.")},
        {"a DOCTYPE, found before the parser",
         "<?xml version='1.0'?><!DOCTYPE R [<!ENTITY a 'b'>]><R>&a;</R>",
         QStringLiteral("O documento declara um DOCTYPE, que não é aceite.")},
        {"a tag that does not end", "<R>\n<S a='1' b></R>",
         QStringLiteral("A marcação da linha 2 não é XML válido.")},
        {"a comment that does not end", "<R><!-- <S/> </R>",
         QStringLiteral("A marcação da linha 1 não é XML válido.")},
        {"a text as long as the parser takes at once",
         "<R>\n<S>" + QByteArray(CVerificacaoXml::MaxTrecho, 'x') + "</S>" +
             QByteArray(CVerificacaoXml::MaxTrecho - 3, ' ') + "<T a='" +
             QByteArray(CVerificacaoXml::MaxTrecho - 10, 'y') + "'/></R>",
         QString()},
        {"a text longer", "<R>\n<S>" + QByteArray(CVerificacaoXml::MaxTrecho + 1, 'x') + "</S></R>",
         QStringLiteral("O texto da linha 2 tem mais de 4 MB.")},
        {"a tag longer", "<R>\n<S a='" + QByteArray(CVerificacaoXml::MaxTrecho, 'x') + "'/></R>",
         QStringLiteral("A marcação da linha 2 tem mais de 4 MB.")},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const QString caminho = EscreveXml(pasta, c.xml);
        ASSERT_FALSE(caminho.isEmpty());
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

// A platform file's tree keeps its elements, texts and namespaces, not the attributes that no
// reader looks at (a file dense with them would take thirty times its size); the program's own
// texts keep theirs.
TEST(LeituraXml, AFilesTreeKeepsNoAttributes) {
    const QByteArray xml =
        "<n:ENTIDADES xmlns:n='urn:n' id='7'><Sala a='1'><Nome>S1</Nome></Sala></n:ENTIDADES>";
    QTemporaryDir pasta;
    const QString caminho = EscreveXml(pasta, xml);
    ASSERT_FALSE(caminho.isEmpty());
    CXmlDocumento ficheiro;
    QString razao;
    ASSERT_TRUE(ficheiro.Carrega(caminho, razao)) << razao.toStdString();
    EXPECT_EQ(ficheiro.Raiz()->properties, nullptr);
    ASSERT_NE(ficheiro.Raiz()->ns, nullptr);
    EXPECT_EQ(ficheiro.NomeRaiz(), QStringLiteral("ENTIDADES"));
    const auto salas = CXmlDocumento::Elementos(ficheiro.Raiz(), "Sala");
    ASSERT_EQ(salas.size(), 1u);
    EXPECT_EQ(salas[0]->properties, nullptr);
    EXPECT_EQ(CXmlDocumento::Texto(CXmlDocumento::Filho(salas[0], "Nome")), QStringLiteral("S1"));

    CXmlDocumento texto;
    ASSERT_TRUE(texto.CarregaTexto(xml, razao));
    EXPECT_NE(texto.Raiz()->properties, nullptr);
}

// A text of blanks is kept whole, as any other, and out of libxml2's dictionary of names, where
// each new entry costs more as it fills (a file of a million different ones read in minutes);
// names and short texts are as before.
TEST(LeituraXml, BlankTextsAreKeptWholeOutOfTheNamesDictionary) {
    const QByteArray brancos = " \t \n  \t\t   \n \t  \t ";
    const QByteArray xml =
        "<ENTIDADES><Sala><Nome>" + brancos + "</Nome><Codigo> 7 </Codigo></Sala></ENTIDADES>";
    QTemporaryDir pasta;
    const QString caminho = EscreveXml(pasta, xml);
    ASSERT_FALSE(caminho.isEmpty());
    for (const bool ficheiro : {true, false}) {
        SCOPED_TRACE(ficheiro ? "a platform file" : "a text of the program");
        CXmlDocumento documento;
        QString razao;
        ASSERT_TRUE(ficheiro ? documento.Carrega(caminho, razao) : documento.CarregaTexto(xml, razao))
            << razao.toStdString();
        const xmlNodePtr sala = CXmlDocumento::Filho(documento.Raiz(), "Sala");
        const xmlNodePtr nome = CXmlDocumento::Filho(sala, "Nome");
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(CXmlDocumento::Texto(nome), QString::fromLatin1(brancos));
        EXPECT_EQ(CXmlDocumento::Texto(CXmlDocumento::Filho(sala, "Codigo")), QStringLiteral(" 7 "));
        const xmlDictPtr dicionario = documento.Get()->dict;
        ASSERT_NE(dicionario, nullptr);
        EXPECT_TRUE(xmlDictOwns(dicionario, nome->name));
        for (xmlNodePtr texto = nome->children; texto; texto = texto->next)
            EXPECT_FALSE(xmlDictOwns(dicionario, texto->content));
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
    // 3 MB: several blocks read, a million units looked at, thousands of elements parsed.
    QByteArray xml = "<ENTIDADES>";
    for (int i = 0; xml.size() < 3 * 1024 * 1024; ++i)
        xml += "<Sala><Codigo>" + QByteArray::number(i) + "</Codigo></Sala>\n";
    const QString caminho = EscreveXml(pasta, xml + "</ENTIDADES>");
    ASSERT_FALSE(caminho.isEmpty());

    std::vector<qint64> feitos;
    std::vector<qint64> lidos;
    qint64 total = 0;
    CXmlDocumento documento;
    QString razao;
    ASSERT_TRUE(documento.Carrega(caminho, razao, [&](const SAndamentoLeitura& a) {
        feitos.push_back(a.feitos);
        lidos.push_back(a.lidos);
        total = a.total;
        EXPECT_EQ(a.tamanho, QFileInfo(caminho).size());
        return true;
    }));
    ASSERT_GT(feitos.size(), 6u);
    EXPECT_TRUE(std::is_sorted(feitos.begin(), feitos.end()));
    EXPECT_LE(feitos.back(), total);
    EXPECT_GT(feitos.back(), total / 2) << "the parse reports too";
    // The bytes the parser has read, piece by piece, to the whole file.
    EXPECT_TRUE(std::is_sorted(lidos.begin(), lidos.end()));
    EXPECT_GT(lidos.back(), QFileInfo(caminho).size() / 2);
    EXPECT_EQ(documento.GetLidos(), QFileInfo(caminho).size());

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

// A cancel while the parser reads a slow file (records of as many attributes as allowed, the
// parser's worst per byte): the parser is given no further piece, wherever the cancel comes.
TEST(LeituraXml, ACancelStopsTheParseBeforeItsNextPiece) {
    QTemporaryDir pasta;
    QByteArray xml = "<ENTIDADES>";
    for (int i = 0; xml.size() < 2 * 1024 * 1024; ++i) {
        xml += "<Sala";
        for (int a = 0; a < CVerificacaoXml::MaxAtributos; ++a)
            xml += " a" + QByteArray::number(a) + "='" + QByteArray::number(i) + "'";
        xml += "/>\n";
    }
    const QString caminho = EscreveXml(pasta, xml + "</ENTIDADES>");
    ASSERT_FALSE(caminho.isEmpty());
    const qint64 tamanho = QFileInfo(caminho).size();

    for (int pedacos : {1, 2, 20}) {
        SCOPED_TRACE(pedacos);
        int lidosVistos = 0;
        qint64 lidosNoCancelamento = -1;
        bool chamadoDepois = false;
        CXmlDocumento documento;
        QString razao;
        EXPECT_FALSE(documento.Carrega(caminho, razao, [&](const SAndamentoLeitura& a) {
            if (lidosNoCancelamento >= 0) {
                chamadoDepois = true;
                return false;
            }
            // Once the parser has read that many pieces, the user cancels.
            if (a.lidos > 0 && ++lidosVistos == pedacos) {
                lidosNoCancelamento = a.lidos;
                return false;
            }
            return true;
        }));
        EXPECT_TRUE(documento.IsInterrompida());
        EXPECT_TRUE(razao.isEmpty());
        EXPECT_EQ(documento.Get(), nullptr);
        ASSERT_GT(lidosNoCancelamento, 0) << "the parse reported between its pieces";
        EXPECT_LT(lidosNoCancelamento, tamanho);
        EXPECT_EQ(documento.GetLidos(), lidosNoCancelamento) << "no piece was given after the cancel";
        EXPECT_FALSE(chamadoDepois);
    }
}
