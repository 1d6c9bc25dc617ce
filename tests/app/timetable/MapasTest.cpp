/*
 * Drives the timetable maps through the main frame on MapasTest's small school and compares
 * headings, rows, cell texts, exported bytes and page layout. Apart from the check of CMapaDoc's
 * static helpers, each test starts the application with Inicia, gets a CMapaDoc by a command or a
 * template, and reads it back by row name and column number. Lessons placed by the fixture decide
 * the expected cells, so a change there moves the numbers here. The file chooser is process-wide:
 * a test that installs its own puts the former one back right after the export. The clock is also
 * static and is reset by the fixture's TearDown.
 */
#include "MapasFixture.h"

#include "controls/GridWnd.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "pickers/DlgEscolhaLista.h"
#include "platform/FileChooser.h"
#include "timetable/DiscTurDoc.h"

#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

// Answers the save dialog with a fixed path and notes the proposed name.
class EscolhaFixa : public CFileChooser {
public:
    explicit EscolhaFixa(QString caminho) : m_caminho(std::move(caminho)) {}
    // Accepts at once, with no window shown. The path is handed back as it was given, without an
    // extension, so the file found afterwards shows that the exporter completed the name itself.
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros, const QStringList&,
                               const QString&, const QString& nome, QString& caminho, int& filtro) override {
        // One entry per request, as "title|filters|proposed name", so a single string comparison
        // covers all three.
        pedidos << titulo + QLatin1Char('|') + filtros.join(QLatin1Char(',')) + QLatin1Char('|') + nome;
        caminho = m_caminho;
        filtro = 1;
        return true;
    }
    QStringList pedidos;

private:
    QString m_caminho;
};

TEST(MapaDocTest, CellsKeepEachWholeNameOnce) {
    // "10A" is part of "10A1" but must still be added after it, so a plain substring search would
    // fail the first case. In the third case the repeat is not next to its first occurrence.
    const struct {
        QStringList nomes;
        const char* esperado;
    } casos[] = {
        {{"10A1", "10A"}, "10A1/10A"},
        {{"10A", "10A", "7B"}, "10A/7B"},
        {{"10A", "10A1", "10A"}, "10A/10A1"},
        {{}, ""},
    };
    for (const auto& c : casos) {
        QString texto;
        for (const QString& n : c.nomes)
            CMapaDoc::AcrescentaNome(texto, n);
        EXPECT_EQ(texto, QString::fromUtf8(c.esperado));
    }
    // The ending is added unless the name already has it in either case; another extension stays,
    // so "mapa.txt" becomes "mapa.txt.csv".
    EXPECT_EQ(CMapaDoc::CompletaNomeCsv(QStringLiteral("mapa")), QStringLiteral("mapa.csv"));
    EXPECT_EQ(CMapaDoc::CompletaNomeCsv(QStringLiteral("mapa.txt")), QStringLiteral("mapa.txt.csv"));
    EXPECT_EQ(CMapaDoc::CompletaNomeCsv(QStringLiteral("MAPA.CSV")), QStringLiteral("MAPA.CSV"));
}

TEST_F(MapasTest, TeacherMapListsTeachersWithAssignmentsAndOpensOnDoubleClick) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Activo(frame, 32929));
    CMapaDoc* doc = AbreMapa(frame, 32929);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Horários dos Docentes"));
    EXPECT_EQ(doc->GetPrintTitle(), QStringLiteral("Horários dos Docentes da Época: T1"));
    EXPECT_EQ(frame->ActiveChildFrame()->windowTitle(), QStringLiteral("Horários dos Docentes"));
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    // Zé Livre has no assignment.
    EXPECT_EQ(Coluna(doc, 0), (QStringList{"Ana Silva", "João Costa", "Silva; Ana"}));
    // One name column, then 5 days of 6 hours. Day d, hour h is in column 1 + (d - 1) * 6 + (h -
    // 1), so the first hour of day 2 is column 7.
    ASSERT_EQ(doc->GetCabecalhos().size(), 1 + 5 * 6);
    EXPECT_EQ(doc->GetCabecalhos()[0], QStringLiteral("Nome"));
    EXPECT_EQ(doc->GetCabecalhos()[1], QStringLiteral("D1 -- H1"));
    EXPECT_EQ(doc->GetCabecalhos()[7], QStringLiteral("D2 -- H1"));
    const QStringList ana = Linha0(doc, QStringLiteral("Ana Silva"));
    // Both classes have ING with teacher 1 on day 1, hour 1. The names are sorted because their
    // order within the cell is not part of what is checked.
    QStringList turmas = ana[1].split(QLatin1Char('/'));
    turmas.sort();
    EXPECT_EQ(turmas, (QStringList{"10A", "10A1"}));
    // The fixture gives 7A's POR to teacher 1 in weeks 2 and 5, so finding 7A under João Costa
    // also shows that the weeks' own assignments did not leak into the term's map.
    EXPECT_EQ(Linha0(doc, QStringLiteral("João Costa"))[7], QStringLiteral("7A"));

    // The command waits while the map is open.
    frame->updateActions();
    EXPECT_FALSE(Activo(frame, 32929));
    SaveScreen(frame, QStringLiteral("mapa_docentes"));

    QList<std::pair<int, QString>> abertos;
    // The callback records what would be opened; it refers to the local list, so it must not be
    // called after this test ends.
    doc->SetAbreHorario([&](int kind, TemHorario* h) { abertos.append({kind, h->GetNome()}); });
    CGridWnd* grid = doc->GetGrid();
    ASSERT_TRUE(grid);
    // Row 1 is João Costa, the second name in the order checked above.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid->visualRect(grid->model()->index(1, 0)).center());
    // A name that belongs to no row must be ignored, which is why one entry is still expected.
    doc->OpenEntity(QStringLiteral("Ninguém"));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos.front().first, CMainFrame::AbreDocentes);
    EXPECT_EQ(abertos.front().second, QStringLiteral("João Costa"));

    // Closing tells the frame and frees the command.
    QSignalSpy fechos(frame, &CMainFrame::childClosed);
    frame->ActiveChildFrame()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(fechos.size(), 1);
    frame->updateActions();
    EXPECT_TRUE(Activo(frame, 32929));
}

TEST_F(MapasTest, RoomMapNamesClassesWithTeacherCodesAndReservations) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    CMapaDoc* doc = AbreMapa(frame, 32932);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Horários das Salas"));
    // S4 holds no lesson and is listed all the same.
    EXPECT_EQ(Coluna(doc, 0), (QStringList{"S1", "S2", "S3", "S4"}));
    // Column 2 is day 1, hour 2. MAT and POR of 10A give the same text there, and both are kept,
    // while class names in the teachers' map are joined without repeats.
    EXPECT_EQ(Linha0(doc, QStringLiteral("S3"))[2], QStringLiteral("10A-(AS/CD) / 10A-(AS/CD)"));
    // Split on the slash with spaces, since a bare slash also separates the teacher codes in
    // "(AS/CD)".
    QStringList partes = Linha0(doc, QStringLiteral("S1"))[1].split(QStringLiteral(" / "));
    partes.sort();
    EXPECT_EQ(partes, (QStringList{"10A-(AS/CD)", "10A1-(AS)"}));
    EXPECT_EQ(Linha0(doc, QStringLiteral("S2"))[7], QStringLiteral("7A-(BC)"));
    SaveScreen(frame, QStringLiteral("mapa_salas"));
    // Closed before the reservation is made, so that the next command builds a new map from the
    // changed data.
    frame->ActiveChildFrame()->close();
    QCoreApplication::processEvents();

    // A reservation takes the whole cell.
    frame->GetTabHora()->GetSalaHorario(QStringLiteral("S1"))->InsertReserva(3, 1, QStringLiteral("Reunião"));
    doc = AbreMapa(frame, 32932);
    ASSERT_TRUE(doc);
    // Day 3, hour 1 is column 1 + 2 * 6 = 13. The cell shows the fixed word, not the reservation's
    // own text.
    EXPECT_EQ(Linha0(doc, QStringLiteral("S1"))[13], QStringLiteral("Ocupada"));

    // The classes' map: the lessons' labels.
    CMapaDoc* turmas = AbreMapa(frame, 32930);
    ASSERT_TRUE(turmas);
    EXPECT_EQ(Coluna(turmas, 0), (QStringList{"10A", "10A1", "7A"}));
    EXPECT_TRUE(Linha0(turmas, QStringLiteral("10A"))[1].startsWith(QStringLiteral("ING")));
}

TEST_F(MapasTest, SubjectMapHasOneRowPerHourAndColumnsOnlyForItsDays) {
    // Runs before Inicia so that the application starts with the long day name; its 13 characters
    // are the width expected of the column below.
    Exec("UPDATE Dias SET NomeDia='Segunda-feira' WHERE NumDia=1");
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    // The subject picker: ING chosen.
    NoDialogo<CDlgEscolhaLista>([](CDlgEscolhaLista* dlg) {
        for (int i = 0; i < dlg->GetLista()->GetItemCount(); ++i)
            if (dlg->GetLista()->GetCellText(i, 0) == QStringLiteral("ING"))
                dlg->GetLista()->SelectRow(i);
        dlg->OnOK();
    });
    // The answer to the picker is registered beforehand because AbreMapa runs the command that
    // brings the picker up.
    CMapaDoc* doc = AbreMapa(frame, 32975);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Disciplina - Inglês"));
    // ING has lessons on day 1 only, so the other four days get no column; hours without a lesson
    // still keep their row.
    EXPECT_EQ(doc->GetCabecalhos(), (QStringList{"", "Segunda-feira"}));
    // The day's heading is not cut.
    EXPECT_GE(doc->GetGrid()->GetColumnWidthChars(1), 13);
    EXPECT_EQ(Coluna(doc, 0), (QStringList{"H1", "H2", "H3", "H4", "H5", "H6"}));
    QStringList h1 = Coluna(doc, 1).front().split(QLatin1Char('/'));
    h1.sort();
    EXPECT_EQ(h1, (QStringList{"10A", "10A1"}));
    EXPECT_EQ(Coluna(doc, 1)[1], QString());
    SaveScreen(frame, QStringLiteral("mapa_disciplina"));

    // The subject map proposes ".csv".
    auto chooser = std::make_shared<EscolhaFixa>(dir.filePath(QStringLiteral("disciplina")));
    auto anterior = CFileChooser::Install(chooser);
    // Sent to the view itself, whereas the CSV test sends the same command to the frame.
    doc->GetViews().front()->OnCommand(32946);
    CFileChooser::Install(anterior);
    EXPECT_EQ(chooser->pedidos, QStringList{"Exportar Para|Texto (*.csv)|.csv"});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("disciplina.csv"))));

    // OK with nothing chosen opens nothing (the map closed first: its command waits while it is open).
    ASSERT_TRUE(frame->ActiveChildFrame()->close());
    QCoreApplication::processEvents();
    ASSERT_TRUE(Activo(frame, 32975));
    // Counted after the closed map's events have run, so that equality later means no window was
    // added.
    const int janelas = static_cast<int>(frame->GetMdiArea()->subWindowList().size());
    NoDialogo<CDlgEscolhaLista>([](CDlgEscolhaLista* dlg) {
        // Not even the row the list highlights as it takes the focus: OK waits for one.
        dlg->GetLista()->clearSelection();
        dlg->GetLista()->setCurrentItem(nullptr);
        EXPECT_FALSE(Controlo<QPushButton>(dlg, IDOK)->isEnabled());
        // Calls the handler directly, past the disabled button, so the handler too must cope with
        // an empty choice.
        dlg->OnOK();
    });
    frame->OnCommand(32975);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), janelas);
}

TEST_F(MapasTest, CsvExportWritesEveryRowInWindows1252) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    CMapaDoc* doc = AbreMapa(frame, 32929);
    ASSERT_TRUE(doc);
    auto chooser = std::make_shared<EscolhaFixa>(dir.filePath(QStringLiteral("mapa")));
    auto anterior = CFileChooser::Install(chooser);
    frame->OnCommand(32946);
    QTest::keyClick(doc->GetGrid(), Qt::Key_E, Qt::ControlModifier);
    CFileChooser::Install(anterior);
    ASSERT_FALSE(chooser->pedidos.isEmpty());
    EXPECT_EQ(chooser->pedidos.front(), QStringLiteral("Exportar Para|Texto (*.csv)|MapaDocentes.csv"));
    QFile f(dir.filePath(QStringLiteral("mapa.csv")));
    // Opened without text mode, so the carriage returns stay in the bytes and can be checked at
    // the line ends.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // heading, three rows, nothing after the last line end
    EXPECT_TRUE(linhas[0].startsWith("Nome;D1 -- H1;D1 -- H2;"));
    EXPECT_TRUE(linhas[0].endsWith(";\r"));
    // In Windows-1252 "ã" is the single byte E3; UTF-8 would give two bytes.
    EXPECT_TRUE(linhas[2].startsWith("Jo\xE3o Costa;"));
    // This name contains the field separator, so it must be quoted to remain one field.
    EXPECT_TRUE(linhas[3].startsWith("\"Silva; Ana\";"));

    for (const char* nome : {"mapa.txt", "MAPA.CSV"})
        EXPECT_TRUE(doc->ExportaCsv(dir.filePath(QString::fromLatin1(nome))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("mapa.txt.csv"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("MAPA.CSV"))));

    const QString impossivel = dir.filePath(QStringLiteral("nao/existe/mapa"));
    // Cleared so that the count below covers the failed export alone.
    recorder->errors.clear();
    EXPECT_FALSE(doc->ExportaCsv(impossivel));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors.front().startsWith(
        QStringLiteral("Erro na abertura do ficheiro %1.csv, erro: ").arg(impossivel)));
    EXPECT_FALSE(QFile::exists(impossivel + QStringLiteral(".csv")));
}

TEST_F(MapasTest, PrintedMapCarriesTitleBlockAndFooter) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    CMapaDoc* doc = AbreMapa(frame, 32929);
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CGridView*>(doc->GetViews().front());
    ASSERT_TRUE(view);
    // A fixed time keeps anything the page takes from the clock the same in every run.
    CGridView::SetRelogio([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7)); });
    // A4 at 600 dpi: 30 day-and-hour columns need several strips; 3 rows fit on one block.
    const QSize a4(4760, 6814);
    const std::vector<SGridPagina> paginas = view->Paginas(a4);
    // Must hold before front() is used.
    ASSERT_GT(paginas.size(), 1u);
    EXPECT_EQ(paginas.front().numLinhas, 3);
    // The first strip starts at the first day-and-hour column, not at column 0 with the names.
    EXPECT_EQ(paginas.front().primeiraColuna, 1);

    const QString pdf = dir.filePath(QStringLiteral("mapa.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    view->Imprime(&printer);
    // The expected count comes from the printer's own printable area, which need not match the
    // size used above. PaginasPdf gives -1 when the file cannot be opened, so a missing PDF fails
    // here too.
    EXPECT_EQ(PaginasPdf(pdf),
              static_cast<int>(view->Paginas(printer.pageLayout().paintRectPixels(600).size()).size()));

    // The first page at a quarter of its size.
    QImage imagem(a4 / 4, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    // DesenhaPagina still works in full page coordinates; the painter's scale fits 4760 units into
    // 1190 pixels.
    painter.scale(0.25, 0.25);
    view->DesenhaPagina(painter, a4, paginas, 0);
    // Painting has to end before the image is saved.
    painter.end();
    EXPECT_TRUE(imagem.save(QDir(ScreensDir()).filePath(QStringLiteral("mapa_docentes_pagina.png"))));
}

} // namespace

namespace {

TEST_F(MapasTest, AssignedTeachersMapHasOneColumnPerClass) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    // Opened through its template instead of a command: the document is created, given a frame,
    // and then filled by Init.
    CDocTemplate* tmpl = frame->GetTemplate(9);
    ASSERT_TRUE(tmpl && tmpl->IsPronto());
    auto* doc = static_cast<CMapaDoc*>(tmpl->CreateNewDocument());
    ASSERT_TRUE(frame->OpenDocumentFrame(doc));
    doc->Init(frame->GetTabHora(), frame, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Docentes Atribuidos"));
    EXPECT_EQ(doc->GetCabecalhos(), (QStringList{"Nome", "10A", "10A1", "7A"}));
    const QStringList ana = Linha0(doc, QStringLiteral("Ana Silva"));
    ASSERT_EQ(ana.size(), 4);
    // Teacher 1 also has MAT and POR in 10A, so ING may stand anywhere in the cell.
    EXPECT_TRUE(ana[1].contains(QStringLiteral("ING")));
    EXPECT_TRUE(ana[3].startsWith(QStringLiteral("MAT")));
    // Teacher 3 shares ING in 10A but not in 10A1, so the cell is empty.
    EXPECT_EQ(Linha0(doc, QStringLiteral("Silva; Ana"))[2], QString());
}

TEST_F(MapasTest, HeadingsBeyondTheTermsNamesHaveAnEmptyPart) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    // A seventh hour without a name.
    frame->GetTabHora()->GetEpoca()->SetNumero_Horas(7);
    // Opened after the hour count is changed, because the headings are expected to follow it. With
    // 7 hours, day 2 begins at column 8 instead of 7, and the nameless hour keeps its column and
    // the " -- ".
    CMapaDoc* doc = AbreMapa(frame, 32932);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetCabecalhos().size(), 1 + 5 * 7);
    EXPECT_EQ(doc->GetCabecalhos()[6], QStringLiteral("D1 -- H6"));
    EXPECT_EQ(doc->GetCabecalhos()[7], QStringLiteral("D1 -- "));
    EXPECT_EQ(doc->GetCabecalhos()[8], QStringLiteral("D2 -- H1"));
}

} // namespace
