/*
 * Exports class, teacher and room timetables to Word files, then opens each written package again
 * and queries its XML parts with XPath. Before an export, the term's settings decide which header,
 * legend and summary blocks appear, and the AppDir setting decides where the template is looked
 * for, so tests change both first. ExportWord returns nothing to check: success shows in the file,
 * failure in the recorded messages. The fixture's single 3-hour lesson is the source of most
 * expected numbers.
 */
#include "SaidasFixture.h"
#include "support/DocxLeitor.h"

#include "model/Epoca.h"
#include "platform/ProgressHandler.h"
#include "platform/WordDocument.h"

#include <QDir>
#include <QFileInfo>

#include <zip.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace {

const std::string kDoc = "word/document.xml";
// The grid: the body's last table.
#define GRELHA "/w:document/w:body/w:tbl[last()]"

// Copies the build's template with one style renamed, so that the template lacks it.
void ModeloSemEstilo(const QString& destino, const QString& estilo) {
    // The assertions need a void function and leave only this helper when they fail; the calling
    // test would go on.
    int erro = 0;
    zip_t* origem = zip_open(ORVO_RECURSOS_DIR "/Horario.dotx", ZIP_RDONLY, &erro);
    ASSERT_NE(origem, nullptr);
    zip_t* novo = zip_open(destino.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(novo, nullptr);
    // Keeps the contents of the entries alive until zip_close. libzip does not copy a buffer given
    // to zip_source_buffer and reads it only when the archive is written.
    std::vector<QByteArray> guardados;
    guardados.reserve(16);
    for (zip_int64_t i = 0; i < zip_get_num_entries(origem, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(origem, static_cast<zip_uint64_t>(i), 0, &st);
        // Sized for the uncompressed entry, since zip_fread delivers unpacked bytes.
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(origem, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // Only the style definitions change. The other parts are copied as they are, so the
        // missing style is the one difference from the real template.
        if (QByteArray(st.name) == "word/styles.xml")
            bytes.replace("w:val=\"" + estilo.toUtf8() + "\"", "w:val=\"Outro\"");
        guardados.push_back(bytes);
        // The final 0 tells libzip not to free the buffer, which stays with the vector.
        zip_source_t* s = zip_source_buffer(novo, guardados.back().constData(), guardados.back().size(), 0);
        zip_file_add(novo, st.name, s, ZIP_FL_OVERWRITE);
    }
    // The new archive is written here, so the buffers and the source archive have to last until
    // this point.
    ASSERT_EQ(zip_close(novo), 0);
    // Closes the source without writing anything back to it.
    zip_discard(origem);
}

// Class 10A over 5 days of 8 hours, hour 3 a break: Matemática 3 hours on Monday 4-6 in S1,
// taught by Ana Sousa (22 contracted hours, 2 hours of "Apoio" recorded as service).
class WordExport : public SaidasTeste {
protected:
    // GoogleTest builds the fixture anew for each test, so the settings a test changes in this
    // school do not reach the next one.
    WordExport() : escola(5, 8) {
        PreparaEpoca(escola.epoca, 5, 8);
        // The break comes just before the lesson at hours 4 to 6, so the merged cell is not
        // interrupted by a hidden hour, but row numbers and hour numbers differ from there on.
        escola.epoca.SetHoraMarcada(3, false);
        escola.epoca.AddHoraExtra(1, QStringLiteral("Apoio"));
        turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano - Ciências"));
        professor = escola.AddProfessor(7, QStringLiteral("Ana Sousa"), QStringLiteral("AS"), 22.0);
        // The 1 is the key registered above for "Apoio", not an amount; the amount is 2.0 hours.
        professor->AddHorasDisc(1, 2.0);
        DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 1, 0, 0, 0.0, {}, {professor});
        escola.Coloca(mat, 1, 4, 3, escola.AddSala(QStringLiteral("S1")));
        // Comes after the hour settings and the timetables. A test that changes the hours later
        // has to call it again.
        escola.solucao->MarcaHorasInactivas();
    }

    Escola escola;
    TurmaHorario* turma = nullptr;
    ProfessorHorario* professor = nullptr;
};

TEST_F(WordExport, ClassGridRowsMergesAndBorders) {
    const QString caminho = Caminho(QStringLiteral("10A.docx"));
    turma->ExportWord(caminho);
    EXPECT_TRUE(mensagens->errors.isEmpty()) << mensagens->errors.join(QLatin1Char('\n')).toStdString();
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    // The header row and the 7 teaching hours; the hidden break has no row.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "/w:tr"), 8);
    // One column for the hour names and one for each of the 5 days.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "/w:tr[1]/w:tc"), 6);
    // The 3-hour lesson: one cell that starts the merge and two merged into it.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "//w:vMerge[@w:val='restart']"), 1);
    // In WordprocessingML a vMerge without a value continues the merge above it. With one start,
    // that makes 1 + 2 = 3 rows for the 3 hours.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "//w:vMerge[not(@w:val)]"), 2);
    // Row 4 is hour 4: the header is row 1, hours 1 and 2 are rows 2 and 3, and hour 3 is hidden.
    // Column 2 is Monday, after the hour names.
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[4]/w:tc[2]"), QStringLiteral("MAT (T)S1"));
    // The tab between subject and room is an element without text, so it is missing from the
    // string above and needs a check of its own.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "/w:tr[4]/w:tc[2]//w:tab"), 1);
    // Empty hours stay cells of their own: Tuesday has 7 of them, none merged.
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "/w:tr[position() > 1]/w:tc[3][not(.//w:vMerge)]"), 7);
    // The corner cell has no top or left border; the day names head the columns.
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[1]/w:tc[1]/w:tcPr/w:tcBorders/w:top/@w:val"),
              QStringLiteral("nil"));
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[1]/w:tc[1]/w:tcPr/w:tcBorders/w:left/@w:val"),
              QStringLiteral("nil"));
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[1]/w:tc[2]"), QStringLiteral("Segunda"));
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[4]/w:tc[1]"), QStringLiteral("11:00"))
        << "hour 4 after the break";
    // Rows at least r = floor((H - floor(H / n)) / n) - 2 points high.
    EXPECT_EQ(docx.Texto(kDoc, GRELHA "/w:tr[2]/w:trPr/w:trHeight/@w:hRule"), QStringLiteral("atLeast"));
}

// Checks the parts around the grid: content type, page header and footer with their links, and the
// timetable's own header table.
TEST_F(WordExport, PackageIsADocumentWithTitleHeaderAndFooter) {
    const QString caminho = Caminho(QStringLiteral("10A.docx"));
    turma->ExportWord(caminho);
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    // The export starts from a .dotx, whose main part is declared as a template. The result has to
    // declare a document instead.
    EXPECT_EQ(
        docx.Texto("[Content_Types].xml",
                   "/ct:Types/ct:Override[@PartName='/word/document.xml']/@ContentType"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    EXPECT_EQ(docx.Texto("word/orvo_header.xml", "string(/w:hdr/w:p[1])"),
              QStringLiteral("Escola Secundária de Exemplo"));
    EXPECT_EQ(docx.Texto("word/orvo_header.xml", "string(/w:hdr/w:p[2]/w:pPr/w:pStyle/@w:val)"),
              QStringLiteral("OrvoSubTitulo"));
    EXPECT_EQ(docx.Texto("word/orvo_footer.xml", "string(/w:ftr/w:p)"),
              QStringLiteral("Horário elaborado em 5/3/2024, às 14:30. "));
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:sectPr/w:headerReference"), 1);
    // The footer file alone is not enough: the document reaches it through a relationship of the
    // footer type.
    EXPECT_EQ(docx.Texto("word/_rels/document.xml.rels",
                         "string(/pr:Relationships/pr:Relationship[@Target='orvo_footer.xml']/@Type)"),
              QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer"));
    // The entity header: the class's full name, then "Turma: 10A" and the year.
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:p[1])"), QStringLiteral("10.º Ano - Ciências"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[1]/w:tc[1])"),
              QStringLiteral("Turma: 10A"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[1]/w:tc[2])"),
              QStringLiteral("Ano Letivo: 2024/25"));
    // The page size and margins are the template's (A4).
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:sectPr/w:pgSz/@w:h)"), QStringLiteral("16838"));
}

TEST_F(WordExport, TeacherHeaderHoursWithoutTheLegendUnderThePortugueseLocale) {
    // This locale writes decimals with a comma. The expected texts keep the point, so number
    // formatting must not follow the C locale.
    ScopedCLocale pt("pt_PT.UTF-8");
    const QString caminho = Caminho(QStringLiteral("as.docx"));
    professor->ExportWord(caminho);
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    // Without the legend, the support hours stand beside the contracted ones: 22.0 and the 2.0 of
    // "Apoio".
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[1]/w:tc[2])"),
              QStringLiteral("Horas Normais : 22.0H+2.0Apoio"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[2]/w:tc[1])"),
              QStringLiteral("Nome : Ana Sousa"));
    // With these two settings the same cell shows the contracted hours alone, and the balance gets
    // a row of its own: 3 - 22 = -19.
    escola.epoca.SetLegenda_Docentes(1);
    escola.epoca.SetHoras_Extraordinarias(1);
    // Writes over the first file, which is why a second reader is opened for the new content.
    professor->ExportWord(caminho);
    DocxLeitor comLegenda(caminho);
    EXPECT_EQ(comLegenda.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[1]/w:tc[2])"),
              QStringLiteral("Horas Lectivas: 22.0H"));
    // 3 hours taught of 22 contracted: a debit.
    EXPECT_EQ(comLegenda.Texto(kDoc, "string(/w:document/w:body/w:tbl[1]/w:tr[3]/w:tc[2])"),
              QStringLiteral("Débito : -19.0H"));
}

// A style missing from the template has to stop the export with a message that names it, instead
// of leaving a document without its formatting.
TEST_F(WordExport, TemplateWithoutAStyleGivesTheMessageAndNoFile) {
    const QString modelo = Caminho(QStringLiteral("app/Horario.dotx"));
    QDir().mkpath(QFileInfo(modelo).path());
    ModeloSemEstilo(modelo, QStringLiteral("OrvoAula"));
    // Points the export at the altered copy; the file must be called Horario.dotx, the name looked
    // for in that folder.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QFileInfo(modelo).path());
    const QString caminho = Caminho(QStringLiteral("sem.docx"));
    turma->ExportWord(caminho);
    ASSERT_EQ(mensagens->errors.size(), 1);
    EXPECT_EQ(mensagens->errors[0].trimmed(),
              QStringLiteral("Não existe estilo 'OrvoAula', para formatação do texto."));
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

// Two failures at opposite ends of the export: no template to start from, and no place to save the
// result.
TEST_F(WordExport, MissingTemplateAndFailedSaveAreReported) {
    // The folder "vazia" is not created, so the template cannot be found there.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), Caminho(QStringLiteral("vazia")));
    const QString caminho = Caminho(QStringLiteral("x.docx"));
    turma->ExportWord(caminho);
    // Only the message, with the folder where the template is looked for.
    ASSERT_EQ(mensagens->errors.size(), 1);
    EXPECT_EQ(mensagens->errors[0].trimmed(), QStringLiteral("Não existe ficheiro 'Horario.dotx'.\n") +
                                                  QDir::toNativeSeparators(Caminho(QStringLiteral("vazia"))));
    EXPECT_FALSE(QFileInfo::exists(caminho));

    mensagens->errors.clear();
    // Brings the real template back, so that the second export gets as far as saving and fails
    // there, on the folder "falta", which does not exist.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral(ORVO_RECURSOS_DIR));
    const QString semPasta = Caminho(QStringLiteral("falta/x.docx"));
    turma->ExportWord(semPasta);
    ASSERT_EQ(mensagens->errors.size(), 1);
    // Only the start is compared, which leaves the cause after the path free to vary.
    EXPECT_TRUE(
        mensagens->errors[0].startsWith(QStringLiteral("Erro na gravação do ficheiro %1").arg(semPasta)));
    EXPECT_FALSE(QFileInfo::exists(semPasta));
}

// With 5 days the steps are 20 apart: 21, 41, 61, 81. The fifth would be 101 by the same step and
// is reported as 100.
TEST_F(WordExport, ProgressRisesOncePerDayToOneHundred) {
    std::mutex m;
    std::vector<int> valores;
    CProgressHandler::Install([&](int p) {
        // The lock lets the handler be called from a thread other than the test's.
        std::lock_guard lock(m);
        valores.push_back(p);
    });
    turma->ExportWord(Caminho(QStringLiteral("p.docx")));
    // The handler refers to the local mutex and vector, so it must be uninstalled before they go
    // out of scope.
    CProgressHandler::Install({});
    EXPECT_EQ(valores, (std::vector<int>{21, 41, 61, 81, 100}));
}

// With no teaching hours there is nothing to share the grid's height among. The export must still
// produce a valid table, with no lesson rows and no error.
TEST_F(WordExport, NoHoursGiveTheHeaderRowAlone) {
    for (int h = 1; h <= 8; ++h)
        escola.epoca.SetHoraMarcada(h, false);
    // Repeated because the fixture's call was made while 7 hours were still marked.
    escola.solucao->MarcaHorasInactivas();
    const QString caminho = Caminho(QStringLiteral("vazio.docx"));
    turma->ExportWord(caminho);
    EXPECT_TRUE(mensagens->errors.isEmpty());
    DocxLeitor docx(caminho);
    EXPECT_EQ(docx.Conta(kDoc, GRELHA "/w:tr"), 1);
}

// The keys 1, 2 and 5 have a gap on purpose: hours must be added up by key, since counting from 1
// to the number of kinds would stop at 3 and lose the 4 hours of key 5.
TEST_F(WordExport, TeacherSummaryCountsEveryKindOfSupportHours) {
    ScopedCLocale pt("pt_PT.UTF-8");
    // This kind gets no hours, so it has no line in the summary.
    escola.epoca.AddHoraExtra(2, QStringLiteral("Clube"));
    escola.epoca.AddHoraExtra(5, QStringLiteral("Tutoria"));
    professor->AddHorasDisc(5, 4.0);
    escola.epoca.SetLegenda_Docentes(1);
    // Makes the legend a table after the grid instead of a floating text box.
    escola.epoca.SetLeg_Docentes_Fixa(1);
    escola.epoca.SetHoras_Extraordinarias(1);
    escola.epoca.SetContabilizacao_Horas_Extra(1);
    const QString caminho = Caminho(QStringLiteral("resumo.docx"));
    professor->ExportWord(caminho);
    EXPECT_TRUE(mensagens->errors.isEmpty()) << mensagens->errors.join(QLatin1Char('\n')).toStdString();
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    // The block after the grid: 2 lines ("Apoio", "Tutoria") in at least 3 rows of 4 columns.
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:tbl"), 3);
    // Here last() is the summary, no longer the grid. The left side needs only 2 rows, but the
    // right side has 3: teaching hours, extra hours and the total.
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:tbl[last()]/w:tr"), 3);
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:tbl[last()]/w:tr[1]/w:tc"), 4);
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[1]/w:tc[1])"),
              QStringLiteral("Apoio"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[2]/w:tc[1])"),
              QStringLiteral("Tutoria"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[1]/w:tc[3])"),
              QStringLiteral("Horas Lectivas"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[1]/w:tc[4])"),
              QStringLiteral("3.0H"));
    // 2 of "Apoio" and 4 of key 5, the third kind, with the extra hours (3 - 22).
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[2]/w:tc[3])"),
              QStringLiteral("Horas Extraordinárias"));
    // 2 + 4 support hours and the balance 3 - 22 = -19 give 6 - 19 = -13. Leaving out key 5 would
    // give -17.
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[2]/w:tc[4])"),
              QStringLiteral("-13.0H"));
    EXPECT_EQ(docx.Texto(kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[3]/w:tc[4])"),
              QStringLiteral("22.0H"));
    EXPECT_EQ(docx.Texto(
                  kDoc, "string(/w:document/w:body/w:tbl[last()]/w:tr[3]/w:tc[4]/w:p/w:pPr/w:pStyle/@w:val)"),
              QStringLiteral("OrvoHorasTotais"));
}

// A legend can be empty in both its forms. The floating box stays in the document without a table
// inside it, while the fixed block is left out entirely.
TEST_F(WordExport, LegendsWithoutLinesWriteNoTable) {
    // A new room without lessons, so its legend has no lines to show.
    SalaHorario* vazia = escola.AddSala(QStringLiteral("S9"));
    escola.epoca.SetLegenda_Salas(1);
    const QString flutuante = Caminho(QStringLiteral("s9.docx"));
    vazia->ExportWord(flutuante);
    EXPECT_TRUE(mensagens->errors.isEmpty()) << mensagens->errors.join(QLatin1Char('\n')).toStdString();
    DocxLeitor docx(flutuante);
    EXPECT_EQ(docx.Conta(kDoc, "//wps:txbx"), 1);
    EXPECT_EQ(docx.Conta(kDoc, "//w:txbxContent/w:tbl"), 0);
    // A fixed block when no class of the term has a legend line.
    Escola semAulas(5, 8);
    // A separate school, because the fixture's class 10A has an assignment with a teacher and
    // could give the term a legend line.
    PreparaEpoca(semAulas.epoca, 5, 8);
    semAulas.epoca.SetLegenda_Turmas(1);
    semAulas.epoca.SetLeg_Turmas_Fixa(1);
    TurmaHorario* outra = AddTurma(semAulas, QStringLiteral("10B"), QStringLiteral("10.º B"));
    const QString fixa = Caminho(QStringLiteral("10b.docx"));
    outra->ExportWord(fixa);
    EXPECT_TRUE(mensagens->errors.isEmpty()) << mensagens->errors.join(QLatin1Char('\n')).toStdString();
    DocxLeitor docxFixa(fixa);
    // A fixed legend with lines would be the third table here.
    EXPECT_EQ(docxFixa.Conta(kDoc, "/w:document/w:body/w:tbl"), 2) << "the header and the grid";
}

TEST_F(WordExport, ClassLegendBoxSitsOverItsGridCell) {
    escola.epoca.SetLegenda_Turmas(1);
    escola.epoca.SetLeg_Turmas_Sigla_Disciplina(1);
    escola.epoca.SetLeg_Turmas_Nome_Docente(1);
    // Must come before the export, which reads the position to place the box.
    turma->SetPosicaoLegenda(0, 0);
    const QString caminho = Caminho(QStringLiteral("caixa.docx"));
    turma->ExportWord(caminho);
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    EXPECT_EQ(docx.Texto(kDoc, "string(//wp:anchor/wp:docPr/@name)"), QStringLiteral("OrvoLegenda1"));
    // Subject and teacher get a cell each. The teacher appears by name only, because the setting
    // for the teacher's code is not switched on here.
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:txbxContent/w:tbl/w:tr[1]/w:tc[1])"), QStringLiteral("MAT (T)"));
    EXPECT_EQ(docx.Texto(kDoc, "string(//w:txbxContent/w:tbl/w:tr[1]/w:tc[2])"), QStringLiteral("Ana Sousa"));
    // At (0, 0): half a grid column right of the left margin, over the first hour's name.
    const double cw =
        docx.Numero(kDoc, "number(/w:document/w:body/w:tbl[last()]/w:tblGrid/w:gridCol[1]/@w:w)") / 20.0;
    // Word gives this offset in EMU, 12700 to a point, and the column width in twentieths of a
    // point, so both are turned into points before they are compared.
    const double esquerda = docx.Numero(kDoc, "number(//wp:anchor/wp:positionH/wp:posOffset)") / 12700.0;
    // 56.7 points are the 20 mm left margin. With a column of 80 points, for example, 56.7 + 40 =
    // 96.7 is cut down to 96. The tolerance only absorbs rounding between the units.
    EXPECT_NEAR(esquerda, std::floor(56.7 + cw * 0.5), 0.1);
}

} // namespace
