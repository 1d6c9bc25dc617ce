/*
 * Exports timetables of a teacher, a class and a room to HTML files and checks the text that was
 * written. The fixture builds one small school in its constructor; a test may then change a
 * setting of the calendar week, and Pagina exports a page and reads it back. The teacher's page is
 * compared whole with a stored file, the others by fragments. Settings must be changed before the
 * export they should affect.
 */
#include "SaidasFixture.h"

#include "model/Epoca.h"

#include <QFileInfo>

namespace {

// A calendar week "S1" (from 4 March 2024) of 2 days and 4 hours, hour 3 a break. Ana Sousa
// teaches "A<B&C" (sigla MAT) to 10A in S1 on Monday 1-2 and has support lessons on Tuesday:
// "Apoio" (key 1) at hour 1 and "Clube" (key 5) at hour 4. The term's extra-hour keys are 1, 2
// and 5.
class HtmlExport : public SaidasTeste {
protected:
    // The week is prepared and configured first, then the class, room and teacher are added, then
    // the lessons that need them; the inactive hours are marked once everything is placed.
    HtmlExport() : escola(2, 4) {
        PreparaEpoca(escola.epoca, 2, 4);
        escola.epoca.SetSigla(QStringLiteral("S1"));
        escola.epoca.SetIDPai(1);
        escola.epoca.SetData_Inicio(CDateTime(2024, 3, 4));
        escola.epoca.SetLeg_Turmas_Nome_Disciplina(1);
        escola.epoca.SetHoraMarcada(3, false);
        escola.epoca.AddHoraExtra(1, QStringLiteral("Apoio"));
        escola.epoca.AddHoraExtra(2, QStringLiteral("Sala de Estudo"));
        escola.epoca.AddHoraExtra(5, QStringLiteral("Clube"));
        turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano"));
        sala = escola.AddSala(QStringLiteral("S1"));
        professor = escola.AddProfessor(7, QStringLiteral("Ana Sousa"), QStringLiteral("AS"), 22.0);
        DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 1, 0, 0, 0.0, {}, {professor});
        // Called for its effect: the next statement fills in disciplinas.back(), so the entry for
        // MAT has to be the last one by then. The name set there holds < and & to exercise the
        // escaping.
        escola.GetDisciplina(QStringLiteral("MAT"));
        escola.disciplinas.back()->SetDadosBase(QStringLiteral("MAT"), QStringLiteral("A<B&C"), 1, 0, nullptr,
                                                nullptr, nullptr, nullptr);
        escola.Coloca(mat, 1, 1, 2, sala);
        professor->InsertApoio(2, 1, 1);
        professor->InsertApoio(2, 4, 5);
        escola.solucao->MarcaHorasInactivas();
    }

    // Goes through a real file, so the tests see the bytes as written, read as UTF-8. A second
    // page in the same test takes another file name.
    QString Pagina(TemHorario* horario, const QString& nome) {
        const QString caminho = Caminho(nome);
        horario->ExportHtml(caminho);
        return QString::fromUtf8(Le(caminho));
    }

    // Declared before the pointers, which refer to objects created through it and are filled in by
    // the constructor body.
    Escola escola;
    TurmaHorario* turma = nullptr;
    SalaHorario* sala = nullptr;
    ProfessorHorario* professor = nullptr;
};

// A file that cannot be opened yields an empty string, so the comparison fails on the text instead
// of stopping the test.
QString golden(const char* nome) {
    QFile f(QStringLiteral(ORVO_GOLDEN_DIR "/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(HtmlExport, TeacherPageMatchesGoldenFile) {
    // The page holds a path built from this setting, so it needs a fixed value for the comparison
    // with the stored file.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral("/opt/orvo"));
    const QString pagina = Pagina(professor, QStringLiteral("docente.html"));
    EXPECT_EQ(pagina, golden("docente_AS.html"));
    EXPECT_TRUE(pagina.contains(
        QStringLiteral("<td rowspan='2' style='background-color:#E6E6E6'><b>A&lt;B&amp;C</b>")));
    EXPECT_TRUE(pagina.contains(
        QStringLiteral("<td style='font-weight: bold; text-align: center'>S1 : 04 / 03 / 2024</td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td style='background-color:#E6E6E6'><b>Apoio</b></td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<td style='background-color:#E6E6E6'><b>Clube</b></td>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<meta charset=\"utf-8\">\r\n")));
    // Guards the whole page: the raw name must not slip through in some other place, such as a
    // legend.
    EXPECT_FALSE(pagina.contains(QStringLiteral("A<B&C")));
}

TEST_F(HtmlExport, ClassPageMergesLessonsAndLeavesBreaksOut) {
    const QString pagina = Pagina(turma, QStringLiteral("turma.html"));
    // The lesson on Monday 1-2 becomes one cell over two rows. Four hours less the break leave
    // three rows.
    EXPECT_EQ(pagina.count(QStringLiteral("rowspan='2'")), 1);
    EXPECT_EQ(pagina.count(QStringLiteral("<tr><th style='font-size: 10px'>")), 3) << "hour 3 is a break";
    EXPECT_FALSE(pagina.contains(QStringLiteral(" 10:10 ")));
    // The merged cell covers Monday's second row, which has Tuesday's cell only.
    EXPECT_TRUE(
        pagina.contains(QStringLiteral("<tr><th style='font-size: 10px'> 09:20 </th>\r\n<td></td></tr>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<title>turma_10A</title>")));
}

TEST_F(HtmlExport, RoomWithoutClassSiglasShowsTheTeachersCodes) {
    const QString pagina = Pagina(sala, QStringLiteral("sala.html"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<b>A&lt;B&amp;C</b><br />MAT (T)<br/>AS<br/>")));
    // The same room object is exported again with no rebuilding, so the setting is read at export
    // time. The line then shows the class 10A where it showed the teacher's code AS.
    escola.epoca.SetSalas_Sigla_Turma(1);
    const QString comTurma = Pagina(sala, QStringLiteral("sala2.html"));
    EXPECT_TRUE(comTurma.contains(QStringLiteral("MAT (T),&ensp;&ensp;10A<br/></td>")));
}

// Values are escaped one by one: an apostrophe becomes &#39; and an ampersand &amp; inside the
// attribute, while the &ensp; that belongs to the page must not turn into &amp;ensp;.
TEST_F(HtmlExport, InsertedValuesAreEscapedAndTheMarkupIsNot) {
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral("/opt/o'r&vo"));
    escola.epoca.SetTitulo(QStringLiteral("<script>alert(1)</script>"));
    const QString pagina = Pagina(turma, QStringLiteral("escape.html"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("href='/opt/o&#39;r&amp;vo/Horario.ico'")));
    EXPECT_TRUE(
        pagina.contains(QStringLiteral("<th colspan='2'>&lt;script&gt;alert(1)&lt;/script&gt;</th>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("&ensp;&ensp;S1")));
}

TEST_F(HtmlExport, OpenFailureIsReportedAndWritesNothing) {
    // The folder "falta" does not exist, so the file cannot be opened for writing.
    const QString caminho = Caminho(QStringLiteral("falta/p.html"));
    EXPECT_FALSE(professor->ExportHtmlPagina(caminho, &escola.epoca, false));
    // Fatal on purpose, since the next check indexes the list. Only the start of the message is
    // compared because the rest is the reason for the failure.
    ASSERT_EQ(mensagens->errors.size(), 1);
    EXPECT_TRUE(mensagens->errors[0].startsWith(
        QStringLiteral("Erro na abertura do ficheiro %1, erro: ").arg(caminho)));
    EXPECT_FALSE(QFileInfo::exists(caminho));
}

} // namespace
