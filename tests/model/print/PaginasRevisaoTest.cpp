/*
 * Builds a realistic school week and draws its class, teacher and room pages at print size. The
 * fixture's constructor sets the term's options, then adds people, rooms and subjects, then places
 * the lessons, since each step uses what the one before created. One test sends the three pages
 * through a shared helper that draws an image, exports the other formats and checks the results;
 * the other draws the class page straight into a PDF.
 */
#include "../SaidasFixture.h"

#include "model/Epoca.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A week of class 10A as a school prints it: its teachers, rooms, a break hour shown as a short
// row, legends and term colours. Its class, teacher and room pages are written to the build's
// screens folder (PNG at 300 dpi, with the .docx, .html and .txt beside them) for reviewers.
class PaginasRevisao : public SaidasTeste {
protected:
    // Lessons keep clear of hour 4, the break, and no two overlap for the class except the shifts
    // T1 and T2 of FQ. Those run together on day 2, hours 5 to 7, with different teachers and
    // rooms, so one slot has to show two lessons. Ana teaches 5 hours of MAT and 3 of FQ, 8 of her
    // 22.
    PaginasRevisao() : escola(5, 8) {
        TEpoca& e = escola.epoca;
        PreparaEpoca(e, 5, 8);
        e.SetHoraMarcada(4, false);
        e.SetCorAulas(MakeOrvoColor(255, 250, 205));
        e.SetCorDias(MakeOrvoColor(176, 224, 230));
        e.SetCorHoras(MakeOrvoColor(230, 230, 250));
        e.SetCorTemposVazios(MakeOrvoColor(255, 255, 255));
        e.SetCorTemposNaoLectivos(MakeOrvoColor(211, 211, 211));
        e.SetTempos_Nao_Lectivos_Turmas(1);
        e.SetLegenda_Turmas(1);
        e.SetLeg_Turmas_Fixa(1);
        e.SetLeg_Turmas_Sigla_Disciplina(1);
        e.SetLeg_Turmas_Nome_Docente(1);
        e.SetLegenda_Docentes(1);
        e.SetLeg_Docentes_Fixa(1);
        e.SetHoras_Extraordinarias(1);
        e.SetContabilizacao_Horas_Extra(1);
        e.SetGrau_Academico(1);
        e.SetLegenda_Salas(1);
        e.SetLeg_Salas_Codigo_Docente(1);
        e.SetLeg_Salas_Nome_Docente(1);
        e.AddHoraExtra(1, QStringLiteral("Apoio"));
        e.AddHoraExtra(2, QStringLiteral("Clube de Ciência"));

        turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano - Ciências e Tecnologias"));
        ana = escola.AddProfessor(1, QStringLiteral("Ana Sousa"), QStringLiteral("ASO"), 22.0);
        auto* rui = escola.AddProfessor(2, QStringLiteral("Rui Costa"), QStringLiteral("RCO"), 22.0);
        auto* marta = escola.AddProfessor(3, QStringLiteral("Marta Reis"), QStringLiteral("MRE"), 22.0);
        auto* paulo = escola.AddProfessor(4, QStringLiteral("Paulo Lima"), QStringLiteral("PLI"), 22.0);
        sala = escola.AddSala(QStringLiteral("S12"));
        auto* lab1 = escola.AddSala(QStringLiteral("LAB1"));
        auto* lab2 = escola.AddSala(QStringLiteral("LAB2"));
        auto* gin = escola.AddSala(QStringLiteral("GIN"));
        auto* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 1, 0, 0, 0.0, {}, {ana});
        auto* port = escola.AddDisc(turma, QStringLiteral("PORT"), 1, 0, 0, 0.0, {}, {rui});
        auto* fq1 =
            escola.AddDisc(turma, QStringLiteral("FQ"), 4, 1, 0, 0.0, {}, {marta}, 100, QStringLiteral("T1"));
        auto* fq2 =
            escola.AddDisc(turma, QStringLiteral("FQ"), 4, 2, 0, 0.0, {}, {ana}, 100, QStringLiteral("T2"));
        auto* ef = escola.AddDisc(turma, QStringLiteral("EF"), 2, 0, 0, 0.0, {}, {paulo});
        escola.Coloca(mat, 1, 1, 2, sala);
        escola.Coloca(mat, 3, 5, 2, sala);
        escola.Coloca(mat, 5, 1, 1, sala);
        escola.Coloca(port, 1, 3, 1, sala);
        escola.Coloca(port, 2, 1, 2, sala);
        escola.Coloca(port, 4, 5, 1, sala);
        escola.Coloca(fq1, 2, 5, 3, lab1);
        escola.Coloca(fq2, 2, 5, 3, lab2);
        escola.Coloca(ef, 4, 1, 2, gin);
        ana->InsertApoio(3, 1, 1);
        ana->InsertApoio(3, 2, 2);
        // The support entries in the grid and the hours counted per type are set by separate
        // calls; keep them in step when adding one.
        ana->AddHorasDisc(1, 1.0);
        ana->AddHorasDisc(2, 1.0);
        ana->SetObservacoes(QStringLiteral("Coordenadora do departamento de Matemática."));
        ana->SetPosicaoLegenda(1, 7);
        sala->SetPosicaoLegenda(4, 5);
        // Comes last, when all lessons are in place, and before any page is drawn.
        escola.solucao->MarcaHorasInactivas();
    }

    // The page at 300 dpi on an A4 sheet, kept in the screens folder and checked not blank.
    void Pagina(TemHorario* horario, const QString& nome) {
        QDir().mkpath(QStringLiteral(ORVO_SCREENS_DIR));
        const QString base = QStringLiteral(ORVO_SCREENS_DIR "/") + nome;
        // A4 is 210 x 297 mm, which at 300 dpi is 2480 x 3508 pixels, and 300 / 0.0254 gives 11811
        // dots per metre. The density is set before a painter opens on the image because Qt sizes
        // fonts in points by it.
        QImage img(2480, 3508, QImage::Format_RGB32);
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        img.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read and the image is saved.
            QPainter p(&img);
            horario->DrawHorario(p, img.size(), false);
        }
        EXPECT_GE(img.logicalDpiY(), 300);
        // Looks at every seventh pixel both ways, 355 x 502 = 178210 samples, and counts those
        // with a grey value under 100. The fill colours of the term are all lighter than that, so
        // coloured cells alone cannot pass for a drawn page.
        int escuros = 0;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                escuros += qGray(img.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(escuros, 500) << "a page with its grid and texts";
        EXPECT_TRUE(img.save(base + QStringLiteral(".png")));
        horario->ExportWord(base + QStringLiteral(".docx"));
        horario->ExportHtml(base + QStringLiteral(".html"));
        horario->ExportTexto(base + QStringLiteral(".txt"));
        for (const char* ext : {".png", ".docx", ".html", ".txt"})
            EXPECT_TRUE(QFileInfo::exists(base + QLatin1String(ext))) << ext;
        // Checked after the exports, so an error message raised by one of them fails the page even
        // when its file exists.
        EXPECT_TRUE(mensagens->errors.isEmpty()) << mensagens->errors.join(QLatin1Char('\n')).toStdString();
    }

    Escola escola;
    TurmaHorario* turma = nullptr;
    ProfessorHorario* ana = nullptr;
    SalaHorario* sala = nullptr;
};

TEST_F(PaginasRevisao, ClassTeacherAndRoomPages) {
    Pagina(turma, QStringLiteral("turma_10A"));
    Pagina(ana, QStringLiteral("docente_ASO"));
    Pagina(sala, QStringLiteral("sala_S12"));
}

TEST_F(PaginasRevisao, PdfWriterTakesThePageInItsOwnDots) {
    const QString caminho = Caminho(QStringLiteral("10A.pdf"));
    {
        // Resolution and page size are set first because width() and height() depend on them. The
        // scope closes painter and writer, in that order, so the file is complete when its size is
        // read below.
        QPdfWriter pdf(caminho);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        const QSize pagina(pdf.width(), pdf.height());
        turma->DrawHorario(p, pagina, false);
        // The column width must come from the writer's own dots: five days, the hour column and
        // half a column of margin on each side make 7.
        EXPECT_EQ(turma->GetPrintLayout(0), pagina.width() / 7);
    }
    EXPECT_GT(QFileInfo(caminho).size(), 10000);
}

} // namespace
