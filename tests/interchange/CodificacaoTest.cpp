// The platforms' files in every encoding they may come in, and the files shaped to hold the parser
// for minutes: each read with the right text, or refused with its reason before anything is
// written, the database byte for byte and the open term as they were.

#include "InterchangeFixture.h"

#include "interchange/ImportacaoXml.h"
#include "interchange/VerificacaoXml.h"

#include "db/ADODatabase.h"

#include <QStringEncoder>

namespace {

// The entities file of one room, LQ, of that name.
QString EntidadesXml(const QString& declaracao, const QString& nome) {
    // Only the literal goes through arg, so the declaration is placed in front untouched. Code 12
    // is the key by which the tests find the room's name in the database.
    return declaracao +
           QStringLiteral("<ENTIDADES>\n<Sala><Nome>%1</Nome><Codigo>12</Codigo><Sigla>LQ</Sigla>"
                          "</Sala>\n</ENTIDADES>\n")
               .arg(nome);
}

QString Declaracao(const char* codificacao) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(codificacao));
}

// The text in a Unicode encoding, with its byte-order mark or without.
QByteArray EmUnicode(const QString& texto, QStringConverter::Encoding codificacao, bool marca) {
    // Without WriteBom the encoder emits the text alone, which is how the cases without a mark are
    // made.
    QStringEncoder codificador(codificacao,
                               marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return codificador.encode(texto);
}

// A name that each 8-bit encoding writes in its own way: "Laboratório " and the byte given.
QByteArray EntidadesOitoBits(const char* codificacao, const QByteArray& nome) {
    // The name is joined as raw bytes, never converted, so a byte such as A4 reaches the file
    // unchanged and its meaning depends on the declared encoding alone.
    return Declaracao(codificacao).toLatin1() + "<ENTIDADES>\n<Sala><Nome>" + nome +
           "</Nome><Codigo>12</Codigo><Sigla>LQ</Sigla></Sala>\n</ENTIDADES>\n";
}

// Elements that declare these many namespace prefixes, each inside the one before.
QByteArray Prefixos(std::initializer_list<int> porElemento) {
    QByteArray xml;
    // The counter n runs on from one element to the next, so no prefix is declared twice and the
    // number in scope is the plain sum: {32, 32, 1} gives 65 at the innermost element.
    int n = 0;
    int elemento = 0;
    for (int prefixos : porElemento) {
        xml += "<E" + QByteArray::number(elemento++);
        for (int i = 0; i < prefixos; ++i, ++n)
            xml += " xmlns:p" + QByteArray::number(n) + "='urn:p" + QByteArray::number(n) + "'";
        xml += ">\n";
    }
    xml += "<Sala><Nome>Sala</Nome><Codigo>12</Codigo><Sigla>LQ</Sigla></Sala>";
    // The elements close in reverse order. The index is unsigned, so it is tested before it is
    // decreased and the loop ends at 0 without wrapping.
    for (size_t i = porElemento.size(); i-- > 0;)
        xml += "</E" + QByteArray::number(static_cast<int>(i)) + ">";
    return "<ENTIDADES>" + xml + "</ENTIDADES>";
}

// The entities file with the line of the pattern, "%1" its number, for each number below n: a
// name of its own on each line.
QByteArray NomesDistintos(const char* padrao, int n) {
    QByteArray xml = "<ENTIDADES>\n";
    for (int i = 0; i < n; ++i)
        xml += QByteArray(padrao).replace("%1", QByteArray::number(i)) + "\n";
    return xml + "</ENTIDADES>";
}

// A course whose plan lists n subjects, the plan on line 3.
QByteArray CursoDePlano(int n) {
    QByteArray xml = "<ENTIDADES>\n<Curso><Codigo>C1</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome>\n"
                     "<PlanoCurricular><Codigo>P10</Codigo><Ano>10</Ano>";
    for (int i = 0; i < n; ++i)
        xml += "<DisciplinaDoPlano><CodigoDisciplina>D" + QByteArray::number(i) +
               "</CodigoDisciplina></DisciplinaDoPlano>";
    return xml + "</PlanoCurricular></Curso>\n</ENTIDADES>";
}

// The root is the first level, so niveis - 1 nested elements reach the depth asked for; niveis
// must be at least 1.
QByteArray Aninhados(int niveis) {
    return "<ENTIDADES>" + QByteArray("<a>").repeated(niveis - 1) + QByteArray("</a>").repeated(niveis - 1) +
           "</ENTIDADES>";
}

} // namespace

// Each test opens one term and runs all its cases against it. The refusals can share it because
// none may change anything; the accepted files write to it one after another.
class Codificacao : public InterchangeFixture {
protected:
    void SetUp() override {
        InterchangeFixture::SetUp();
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
    }
    // The NONIO import of the entities file alone into the open term.
    bool Importa(const QByteArray& entidades) {
        // Messages of an earlier case are dropped, so what is compared after the import comes from
        // this import alone.
        recorder->errors.clear();
        std::vector<BugData> erros;
        const QString caminho = Ficheiro(QStringLiteral("entidades.xml"), entidades);
        return CImportacaoXml(tab.get(), CImportacaoXml::Nonio)
            .Importa(tab->GetEpoca(1), {QString(), caminho}, erros);
    }
    QByteArray Bytes() {
        // In write-ahead mode a committed change may still sit in the log beside the database. The
        // checkpoint moves it into the main file first; without it, a write could go unseen in the
        // comparison of bytes.
        school.db->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return Le(school.path);
    }
    QStringList MemoriaActual() const {
        // Sorted, so that two snapshots differ by their content and not by the order in which the
        // items were listed.
        QStringList m = Memoria(tab.get());
        m.sort();
        return m;
    }

    std::unique_ptr<TabHora> tab;
};

TEST_F(Codificacao, EachAcceptedEncodingIsReadWithItsCharacters) {
    // The two last characters are chosen for their width: the euro sign takes three bytes in
    // UTF-8, and the clef lies beyond U+FFFF, so it takes four bytes there and a surrogate pair in
    // UTF-16.
    const QString nome = QStringLiteral("Laboratório € 𝄞");
    struct Caso {
        const char* descricao;
        QByteArray xml;
        QString nome;
    };
    // The 8-bit cases tell close encodings apart: byte A4 is the currency sign in ISO-8859-1 and
    // the euro sign in ISO-8859-15, while Windows-1252 has the euro sign at 80 and a dash at 96.
    // Reading one as another would give a wrong name without any error.
    const Caso casos[] = {
        {"UTF-8 without a declaration", EntidadesXml(QString(), nome).toUtf8(), nome},
        {"UTF-8 with its mark and declared",
         EmUnicode(EntidadesXml(Declaracao("UTF-8"), nome), QStringConverter::Utf8, true), nome},
        {"UTF-16LE with its mark, declared UTF-16",
         EmUnicode(EntidadesXml(Declaracao("UTF-16"), nome), QStringConverter::Utf16LE, true), nome},
        {"UTF-16BE with its mark, undeclared",
         EmUnicode(EntidadesXml(QStringLiteral("<?xml version='1.0'?>\n"), nome), QStringConverter::Utf16BE,
                   true),
         nome},
        {"UTF-16LE without a mark, declared UTF-16",
         EmUnicode(EntidadesXml(Declaracao("UTF-16"), nome), QStringConverter::Utf16LE, false), nome},
        {"UTF-16BE without a mark, declared UTF-16BE",
         EmUnicode(EntidadesXml(Declaracao("utf-16be"), nome), QStringConverter::Utf16BE, false), nome},
        {"UTF-32LE with its mark, declared UTF-32",
         EmUnicode(EntidadesXml(Declaracao("UTF-32"), nome), QStringConverter::Utf32LE, true), nome},
        {"UTF-32BE without a mark, declared UTF-32BE",
         EmUnicode(EntidadesXml(Declaracao("UTF-32BE"), nome), QStringConverter::Utf32BE, false), nome},
        {"ISO-8859-1", EntidadesOitoBits("ISO-8859-1", "Laborat\xF3rio \xA4"),
         QStringLiteral("Laboratório ¤")},
        {"ISO-8859-15", EntidadesOitoBits("ISO-8859-15", "Laborat\xF3rio \xA4"),
         QStringLiteral("Laboratório €")},
        {"Windows-1252", EntidadesOitoBits("windows-1252", "Laborat\xF3rio \x80\x96"),
         QStringLiteral("Laboratório €–")},
        {"US-ASCII", EntidadesOitoBits("US-ASCII", "Laboratorio"), QStringLiteral("Laboratorio")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        ASSERT_TRUE(Importa(c.xml)) << Caixas().join(QLatin1Char('\n')).toStdString();
        // The name is read back from the database and the room is then looked up in the open term,
        // so both the stored and the loaded side are covered.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Nome FROM CodigoSalasXml WHERE Codigo=12")).toString(),
                  c.nome);
        EXPECT_NE(tab->GetSala(QStringLiteral("LQ")), nullptr);
    }
}

TEST_F(Codificacao, AFileThatWouldHoldTheParserIsRefusedWithItsReasonAndNothingIsWritten) {
    const QString ascii = QStringLiteral("<ENTIDADES><Sala><Nome>Sala</Nome></Sala></ENTIDADES>");
    const QString aceites = QStringLiteral(
        "; são aceites UTF-8, UTF-16, UTF-32, ISO-8859-1, ISO-8859-15, Windows-1252 e US-ASCII.");
    const QByteArray utf16Le = EmUnicode(Declaracao("UTF-16LE") + ascii, QStringConverter::Utf16LE, false);
    QByteArray solitario = EmUnicode(Declaracao("UTF-16") + ascii, QStringConverter::Utf16LE, true);
    // The pattern is "Sala<" in UTF-16LE, its tenth byte being the literal's own terminator, the
    // high half of "<". Only the text inside Nome matches, since the tags have ">" after the word.
    // D800 goes in front of it, a high surrogate followed by "S" and so without its pair.
    solitario.insert(solitario.indexOf(QByteArray("S\0a\0l\0a\0<", 10)), QByteArray("\x00\xD8", 2));
    // An array and its size are used because a plain C string would end at the NUL, and the file
    // would be cut before the byte under test.
    static const char kNulo[] = "<ENTIDADES>\n\n<Sala\0/></ENTIDADES>";
    auto NomesAMais = [](const char* nome, int linha) {
        return QStringLiteral(
                   "O ficheiro tem mais de 1000 nomes diferentes de elementos, atributos e espaços de "
                   "nomes (o nome %1 da linha %2).")
            .arg(QLatin1String(nome))
            .arg(linha);
    };
    struct Caso {
        const char* descricao;
        QByteArray xml;
        QString razao;
    };
    const Caso casos[] = {
        {"UTF-7, every \"<\" written +ADw-",
         Declaracao("UTF-7").toLatin1() + "+ADw-ENTIDADES+AD4-+ADw-/ENTIDADES+AD4-",
         QStringLiteral("A codificação UTF-7 do ficheiro não é aceite") + aceites},
        {"EBCDIC from the first byte", QByteArray("\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95", 13),
         QStringLiteral("A codificação EBCDIC do ficheiro não é aceite") + aceites},
        {"EBCDIC after an ASCII declaration",
         Declaracao("IBM037").toLatin1() + QByteArray("\x4C\xC5\xD5\xE3\xC9\xC4\xC1\xC4\xC5\xE2\x6E", 11),
         QStringLiteral("A codificação IBM037 do ficheiro não é aceite") + aceites},
        {"UCS-2 after an ASCII declaration",
         Declaracao("UCS-2").toLatin1() + EmUnicode(ascii, QStringConverter::Utf16LE, false),
         QStringLiteral("A codificação UCS-2 do ficheiro não é aceite") + aceites},
        {"UTF-16LE after an ASCII declaration, without a mark",
         Declaracao("UTF-16LE").toLatin1() + EmUnicode(ascii, QStringConverter::Utf16LE, false),
         QStringLiteral(
             "O ficheiro declara a codificação UTF-16LE, mas a própria declaração não está escrita "
             "nessa codificação.")},
        {"a UTF-8 mark before a UTF-16LE declaration and text", "\xEF\xBB\xBF" + utf16Le,
         QStringLiteral(
             "O ficheiro começa pela marca de ordem dos bytes (BOM) de UTF-8, mas o que se segue não "
             "está escrito em UTF-8.")},
        {"a UTF-8 mark before an ASCII declaration of UTF-16LE",
         "\xEF\xBB\xBF" + Declaracao("UTF-16LE").toLatin1() + ascii.toLatin1(),
         QStringLiteral("O ficheiro declara a codificação UTF-16LE, mas começa pela marca de ordem dos bytes "
                        "(BOM) de UTF-8.")},
        {"a UTF-16LE mark and a declaration of UTF-16BE",
         EmUnicode(Declaracao("UTF-16BE") + ascii, QStringConverter::Utf16LE, true),
         QStringLiteral("O ficheiro declara a codificação UTF-16BE, mas começa pela marca de ordem dos bytes "
                        "(BOM) de UTF-16LE.")},
        {"a UTF-16LE mark and a declaration of ISO-8859-1",
         EmUnicode(Declaracao("ISO-8859-1") + ascii, QStringConverter::Utf16LE, true),
         QStringLiteral(
             "O ficheiro declara a codificação ISO-8859-1, mas começa pela marca de ordem dos bytes "
             "(BOM) de UTF-16LE.")},
        {"UTF-16LE without a mark or a declared encoding",
         EmUnicode(QStringLiteral("<?xml version=\"1.0\"?>\n") + ascii, QStringConverter::Utf16LE, false),
         QStringLiteral(
             "O ficheiro está escrito em UTF-16LE sem marca de ordem dos bytes (BOM) e sem declarar a "
             "codificação.")},
        {"a lone surrogate in UTF-16", solitario,
         QStringLiteral("A linha 2 do ficheiro tem bytes que não são texto em UTF-16LE.")},
        {"undeclared bytes that are not UTF-8", "<ENTIDADES>\n<Sala><Nome>Laborat\xF3rio</Nome></Sala>",
         QStringLiteral("A linha 2 do ficheiro tem bytes que não são texto em UTF-8.")},
        {"a byte without a character in Windows-1252", EntidadesOitoBits("Windows-1252", "Sala \x81"),
         QStringLiteral("A linha 3 do ficheiro tem bytes que não são texto em Windows-1252.")},
        {"a letter outside US-ASCII", EntidadesOitoBits("US-ASCII", "Laborat\xF3rio"),
         QStringLiteral("A linha 3 do ficheiro tem bytes que não são texto em US-ASCII.")},
        {"a NUL", QByteArray(kNulo, sizeof(kNulo) - 1),
         QStringLiteral("A linha 3 do ficheiro tem um carácter nulo, que o XML não admite.")},
        {"33 prefixes on one element", Prefixos({CVerificacaoXml::MaxPrefixos + 1}),
         QStringLiteral("O elemento E0 da linha 1 declara mais de 32 prefixos de espaço de nomes.")},
        {"65 prefixes in scope", Prefixos({32, 32, 1}),
         QStringLiteral(
             "O elemento E2 da linha 3 tem mais de 64 prefixos de espaço de nomes declarados em si e "
             "nos elementos que o contêm.")},
        {"a default namespace counts as a declaration",
         "<ENTIDADES xmlns='urn:a'>" + Prefixos({32, 32}).mid(11),
         QStringLiteral(
             "O elemento E1 da linha 2 tem mais de 64 prefixos de espaço de nomes declarados em si e "
             "nos elementos que o contêm.")},
        {"257 levels", Aninhados(257),
         QStringLiteral("O elemento a da linha 1 está a mais de 256 níveis de profundidade.")},
        {"a quote left open", "<ENTIDADES>\n<Sala Nome='LQ></Sala></ENTIDADES>",
         QStringLiteral("A marcação da linha 2 não é XML válido.")},
        {"1001 element names", NomesDistintos("<n%1/>", 1000), NomesAMais("n999", 1001)},
        {"1001 names with the attributes'", NomesDistintos("<S a%1='v'/>", 999), NomesAMais("a998", 1000)},
        {"1001 names with the namespaces'", NomesDistintos("<S xmlns='urn:%1'/>", 998),
         NomesAMais("urn:997", 999)},
        {"1001 names with the processing instructions'", NomesDistintos("<?t%1?>", 1000),
         NomesAMais("t999", 1001)},
        {"a course plan of 201 subjects", CursoDePlano(201),
         QStringLiteral("O elemento PlanoCurricular da linha 3 escreveria mais de 200 registos na base de "
                        "dados.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Both snapshots are taken afresh for each case, right before the import, so a difference
        // points to the case named in the trace.
        const QByteArray antes = Bytes();
        const QStringList memoria = MemoriaActual();
        EXPECT_FALSE(Importa(c.xml));
        // The whole list is compared: exactly one message, with the file's name and the reason,
        // and a second one would fail the case as well.
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("MSXML::DomDocument::load failed in file entidades.xml. \n ") +
                              c.razao});
        EXPECT_EQ(Bytes(), antes);
        // Unchanged bytes are not enough, since an import could alter the objects of the open term
        // and fail before saving them.
        EXPECT_EQ(MemoriaActual(), memoria);
    }
    // At the bounds the files are read.
    for (const QByteArray& xml :
         {Prefixos({32, 32}), Prefixos({32, 0, 0, 32}), Aninhados(256), NomesDistintos("<n%1/>", 999),
          NomesDistintos("<S a%1='v'/>", 998), NomesDistintos("<n%1/><n%1/>", 999), CursoDePlano(200)}) {
        // Each file sits exactly on a bound: 64 prefixes in scope, also with two elements between
        // that declare none, 256 levels, 1000 names and 200 subjects. In the file with pairs of
        // equal elements a repeated name counts once; counted twice, it would go far over the
        // limit.
        EXPECT_TRUE(Importa(xml)) << Caixas().join(QLatin1Char('\n')).toStdString();
    }
    // The plan of 200 subjects, the last file read, left one row for each of them in term 1, so it
    // was written in full and not merely accepted.
    EXPECT_EQ(Count(QStringLiteral("CodigoPlanoCursosXml"), QStringLiteral("NumEpoca=1")), 200);
}
