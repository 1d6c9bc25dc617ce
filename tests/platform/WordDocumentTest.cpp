/*
 * Checks a Word writer from end to end by feeding it a tiny hand-written template and reading back
 * what it saves. The fixture writes that template into a temporary folder before each test, and
 * each test opens its own document object. The getters are compared with the numbers in the
 * template's XML, while the saved output is unzipped and queried by XPath, so both sides are
 * judged against the file format. A template has to be opened before anything is measured, added
 * or saved. Failures are expected as a false return, with the message in the error argument.
 */
#include "platform/WordDocument.h"

#include "support/DocxLeitor.h"
#include "support/GuiApp.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const std::string kDoc = "word/document.xml";

// A zip of the given parts, each a text.
void Zip(const QString& caminho, const std::map<std::string, std::string>& partes) {
    // ZIP_TRUNCATE discards whatever archive already exists at this path, so the result holds the
    // given parts and nothing else.
    int erro = 0;
    zip_t* za = zip_open(caminho.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(za, nullptr);
    for (const auto& [nome, texto] : partes) {
        // The last argument, 0, leaves the buffer with the caller. libzip reads it when the
        // archive is closed, so the strings in the map must outlive zip_close below.
        zip_source_t* s = zip_source_buffer(za, texto.data(), texto.size(), 0);
        zip_file_add(za, nome.c_str(), s, ZIP_FL_OVERWRITE);
    }
    // The data is written here, so a disk error shows up at this call. An ASSERT in a helper
    // leaves only the helper; a test that calls it carries on unless it checks for itself.
    ASSERT_EQ(zip_close(za), 0);
}

// A small template: a Letter page with its own margins and a chain of styles. "Base" sets 12
// points and bold, "Filho" (id Filho1) is based on it and sets nothing, "Neto" on "Filho" sets 9
// points; "Solto" sets nothing and takes the document's 11 points.
class WordDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }

    void SetUp() override {
        // When an ASSERT fails in SetUp, GoogleTest skips the test body, so no test runs without a
        // folder.
        ASSERT_TRUE(pasta.isValid());
        modelo = pasta.filePath(QStringLiteral("t.dotx"));
        const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
        // The archive has no header part and no word/_rels/document.xml.rels, so finding either in
        // a saved file shows that saving added it.
        Zip(modelo,
            {{"[Content_Types].xml",
              "<?xml version=\"1.0\"?><Types "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
              "</Types>"},
             {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships "
                             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                             "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
             {"word/document.xml", "<?xml version=\"1.0\"?><w:document " + w +
                                       "><w:body><w:p><w:r><w:t>modelo</w:t></w:r></w:p><w:sectPr><w:pgSz "
                                       "w:w=\"12240\" w:h=\"15840\"/>"
                                       "<w:pgMar w:top=\"1440\" w:right=\"1000\" w:bottom=\"720\" "
                                       "w:left=\"1200\"/></w:sectPr></w:body>"
                                       "</w:document>"},
             {"word/styles.xml",
              "<?xml version=\"1.0\"?><w:styles " + w +
                  "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
                  "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:name w:val=\"Base\"/>"
                  "<w:rPr><w:b/><w:sz w:val=\"24\"/><w:rFonts w:ascii=\"Arial\"/></w:rPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Filho1\"><w:name w:val=\"Filho\"/>"
                  "<w:basedOn w:val=\"Base\"/><w:pPr><w:spacing w:before=\"120\"/></w:pPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Neto\"><w:name w:val=\"Neto\"/>"
                  "<w:basedOn w:val=\"Filho1\"/><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Solto\"><w:name w:val=\"Solto\"/></w:style>"
                  "</w:styles>"}});
    }

    // Deletes the folder and its contents when destroyed. GoogleTest builds a new fixture for each
    // test, so tests never see each other's files.
    QTemporaryDir pasta;
    QString modelo;
};

TEST_F(WordDocumentTest, PageAndStylesComeFromTheTemplate) {
    CWordDocument doc;
    QString erro;
    ASSERT_TRUE(doc.AbreModelo(modelo, erro)) << erro.toStdString();
    // Page sizes and margins are stored in twentieths of a point: 12240 / 20 = 612 and 15840 / 20
    // = 792.
    EXPECT_DOUBLE_EQ(doc.GetLarguraPagina(), 612.0);
    EXPECT_DOUBLE_EQ(doc.GetAlturaPagina(), 792.0);
    EXPECT_DOUBLE_EQ(doc.GetMargemSuperior(), 72.0);
    EXPECT_DOUBLE_EQ(doc.GetMargemInferior(), 36.0);
    EXPECT_DOUBLE_EQ(doc.GetMargemEsquerda(), 60.0);
    // The right margin is checked only through the text width: 1000 / 20 = 50, leaving 502 points.
    EXPECT_DOUBLE_EQ(doc.GetLarguraTexto(), 612.0 - 60.0 - 50.0);
    // Found by name, not by id.
    EXPECT_TRUE(doc.HasEstilo(QStringLiteral("Filho")));
    EXPECT_FALSE(doc.HasEstilo(QStringLiteral("Filho1")));
    // Sizes are stored in half-points and spacing in twentieths. "Neto" mixes three sources: its
    // own size, 18 / 2 = 9, the 120 / 20 = 6 points before from "Filho", and bold from "Base", two
    // steps up.
    const struct {
        const char* estilo;
        double tamanho;
        bool negrito;
        double antes;
    } casos[] = {{"Base", 12.0, true, 0.0},
                 {"Filho", 12.0, true, 6.0},
                 {"Neto", 9.0, true, 6.0},
                 {"Solto", 11.0, false, 0.0}};
    for (const auto& c : casos) {
        const QString estilo = QString::fromUtf8(c.estilo);
        EXPECT_DOUBLE_EQ(doc.GetTamanhoFonte(estilo), c.tamanho) << c.estilo;
        EXPECT_EQ(doc.IsNegrito(estilo), c.negrito) << c.estilo;
        EXPECT_DOUBLE_EQ(doc.GetEspacoAntes(estilo), c.antes) << c.estilo;
        // No style sets the space after, so all four cases fall back to the document default, 160
        // / 20 = 8.
        EXPECT_DOUBLE_EQ(doc.GetEspacoDepois(estilo), 8.0) << c.estilo;
    }
    EXPECT_EQ(doc.GetNomeFonte(QStringLiteral("Neto")), QStringLiteral("Arial"));
}

TEST_F(WordDocumentTest, UnreadableTemplateIsRefused) {
    CWordDocument doc;
    QString erro;
    EXPECT_FALSE(doc.AbreModelo(pasta.filePath(QStringLiteral("nada.dotx")), erro));
    EXPECT_FALSE(erro.isEmpty());
    // A valid zip without any Word parts, so opening it has to fail on its content, unlike the
    // missing file above.
    const QString outro = pasta.filePath(QStringLiteral("outro.zip"));
    Zip(outro, {{"leia-me.txt", "olá"}});
    EXPECT_FALSE(doc.AbreModelo(outro, erro));
    EXPECT_EQ(erro, QStringLiteral("O ficheiro não é um modelo de documento Word."));
}

TEST_F(WordDocumentTest, BodyTablesBoxesAndMeasures) {
    CWordDocument doc;
    QString erro;
    ASSERT_TRUE(doc.AbreModelo(modelo, erro));
    // The characters < and & must be escaped or the saved XML would not parse. The tab and the
    // final newline check how control characters are written.
    doc.AddParagrafo(QStringLiteral("A < B & C\tfim\n"), QStringLiteral("Filho"));
    const int t = doc.AddTabela(3, 2);
    // A new table shares the text width equally: 502 / 2 = 251 points for each column.
    EXPECT_DOUBLE_EQ(doc.GetLarguraColuna(t, 1), doc.GetLarguraTexto() / 2);
    doc.SetTextoCelula(t, 1, 1, QStringLiteral("curto"), QStringLiteral("Solto"));
    doc.SetTextoCelula(t, 1, 2, QStringLiteral("um texto bem mais comprido"), QStringLiteral("Solto"));
    doc.SetTextoCelula(t, 2, 1, QStringLiteral("junta"));
    doc.SetTextoCelula(t, 3, 1, QStringLiteral("junta"));
    // Rows and columns count from 1. The cell already has text at this point, so the later check
    // can show that merging drops it.
    doc.JuntaAcima(t, 3, 1);
    doc.SetAlturaLinhas(t, 14.0, CWordDocument::AlturaExacta);
    doc.AjustaColunas(t);
    // Column 2 holds 26 characters against 5 in column 1, so fitting to content must move width
    // well away from the equal split.
    EXPECT_GT(doc.GetLarguraColuna(t, 2), doc.GetLarguraColuna(t, 1) * 2);
    const int caixa = doc.AddCaixaTexto(100.0, 200.0, 50.0, 20.0, QStringLiteral("Legenda"));
    doc.AddParagrafoCaixa(caixa, QStringLiteral("na caixa"), QStringLiteral("Base"));
    EXPECT_EQ(doc.GetUltimaTabela(), t);
    // The 320 characters are only given a lower bound, because the exact count depends on the
    // fonts installed.
    EXPECT_GT(doc.ContaLinhas(QStringLiteral("palavra ").repeated(40), QStringLiteral("Base"), 200.0), 3);
    EXPECT_EQ(doc.ContaLinhas(QStringLiteral("curto"), QStringLiteral("Base"), 200.0), 1);

    const QString caminho = pasta.filePath(QStringLiteral("d.docx"));
    ASSERT_TRUE(doc.Grava(caminho, erro)) << erro.toStdString();
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    // Only the first run is read, since the box is anchored in this same paragraph. A w:tab
    // element carries no text, so "C" and "fim" appear joined.
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:p[1]/w:r[1])"), QStringLiteral("A < B & Cfim"));
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:p[1]//w:tab"), 1);
    // Callers pass the style's name, but the file must refer to its id.
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:p[1]/w:pPr/w:pStyle/@w:val)"),
              QStringLiteral("Filho1"));
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:tbl/w:tr"), 3);
    // A vertical merge is marked on both cells: the top one says restart, and the one below has a
    // vMerge with no value, which means continue.
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:tbl/w:tr[2]/w:tc[1]/w:tcPr/w:vMerge/@w:val)"),
              QStringLiteral("restart"));
    EXPECT_EQ(docx.Conta(kDoc, "//w:tbl/w:tr[3]/w:tc[1]/w:tcPr/w:vMerge[not(@w:val)]"), 1);
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:tbl/w:tr[3]/w:tc[1])"), QString()) << "a merged cell's text goes";
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:tbl/w:tr[1]/w:trPr/w:trHeight/@w:hRule)"),
              QStringLiteral("exact"));
    // Row heights are in twentieths of a point: 14 x 20 = 280.
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:tbl/w:tr[1]/w:trPr/w:trHeight/@w:val)"), QStringLiteral("280"));
    // The box hangs from the first paragraph, in front of the text, placed on the page.
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:p[1]//wp:anchor/@behindDoc)"),
              QStringLiteral("0"));
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:p[1]//wp:anchor/wp:wrapNone"), 1);
    // Drawing offsets are in EMU, 12700 to the point, so x = 100 gives 1270000.
    EXPECT_EQ(docx.Texto(kDoc, "string(//wp:anchor/wp:positionH/wp:posOffset)"), QStringLiteral("1270000"));
    EXPECT_EQ(docx.Texto(kDoc, "string(//wp:anchor/wp:docPr/@name)"), QStringLiteral("Legenda"));
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:txbxContent/w:p[1])"), QStringLiteral("na caixa"));
    // The template's section stays last, with the header and footer of the document.
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/*[last()][self::w:sectPr]/w:headerReference"), 1);
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:sectPr/w:pgSz/@w:w)"), QStringLiteral("12240"));
    // The template's own body text must not reach the saved document.
    EXPECT_FALSE(docx.Parte(kDoc).contains("modelo"));
    EXPECT_TRUE(docx.Tem("word/orvo_header.xml"));
    EXPECT_TRUE(docx.Tem("word/_rels/document.xml.rels"));
}

TEST_F(WordDocumentTest, FailedSaveLeavesNoFileAndADeviceInPlace) {
    CWordDocument doc;
    QString erro;
    ASSERT_TRUE(doc.AbreModelo(modelo, erro));
    const QString semPasta = pasta.filePath(QStringLiteral("falta/d.docx"));
    EXPECT_FALSE(doc.Grava(semPasta, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(semPasta));
    // On Linux this device accepts being opened but fails writes as if the disk were full.
    EXPECT_FALSE(doc.Grava(QStringLiteral("/dev/full"), erro));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    // It must still be a character device: a save that deleted or replaced its target on failure
    // would have removed it.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

} // namespace
