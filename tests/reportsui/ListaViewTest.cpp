// The window of every report list: sorts on heading clicks, opens a line's timetable, exports,
// prints and clears its open flag; the data-problem list on it.
#include "reports/ReportsFixture.h"
#include "support/FakeFramePrincipal.h"
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/Impressora.h"
#include "framework/OrvoListFrame.h"
#include "platform/FileChooser.h"
#include "reports/HorIncView.h"
#include "reports/ReportCsv.h"
#include "reports/ReportImpressao.h"
#include "reportsui/ListaViewBugs.h"
#include "reportsui/MFCListCtrlEx.h"
#include "reportsui/OrvoListaView.h"

#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the file question with a fixed path.
class Escolhedor : public CFileChooser {
public:
    // An empty caminho makes every question answer false with no path, while any other value is
    // handed back unchanged, so a test that leaves out the extension can see whether the export
    // adds it.
    explicit Escolhedor(QString caminho) : m_sCaminho(std::move(caminho)) {}
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList&, const QStringList&, const QString&,
                               const QString& nome, QString& caminho, int& filtro) override {
        titulos << titulo;
        nomes << nome;
        caminho = m_sCaminho;
        filtro = 1;
        return !m_sCaminho.isEmpty();
    }
    // Both lists grow by one entry per question. Comparing a whole list therefore checks the
    // number of questions as well as their wording.
    QStringList titulos;
    QStringList nomes;

private:
    QString m_sCaminho;
};

class ListaViewTest : public ReportsFixture {
protected:
    void TearDown() override {
        // The installed chooser is shared by the whole program, not held by the test. Taking it
        // out here also covers a test that stopped early at a failed ASSERT, so the next one does
        // not inherit its answers.
        CFileChooser::Install(nullptr);
        ReportsFixture::TearDown();
    }
    // The first page of the list's printout, at a quarter of its size, left for reviewers.
    static void GuardaPrimeiraPagina(const ReportTable& tabela, QSize pagina,
                                     const std::vector<int>& larguras, const QString& nome) {
        // The layout is computed for the full page and only the drawing is scaled by 0.25. Passing
        // the quarter size here instead would change the line breaks and the number of rows, and
        // the picture would no longer match the printout.
        ReportImpressao impressao(tabela, pagina, larguras);
        QImage imagem(pagina / 4, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // image is saved.
            QPainter p(&imagem);
            p.scale(0.25, 0.25);
            impressao.DesenhaPagina(p, 0);
        }
        EXPECT_TRUE(imagem.save(Ecra(nome)));
    }
    // Lines (1, B, 10), (2, A, 9), (3, B, 9) under a positional "No.", a text and a number column.
    static ReportTable Tres() {
        // The values are picked to tell sorting rules apart: 10 comes above 9 only when compared
        // as numbers, since as text "9" is the greater. The two B and the two 9 show what happens
        // to ties. The false on "No." keeps that column from sorting.
        ReportTable t;
        t.titulo = QStringLiteral("Três");
        t.nomeExportacao = QStringLiteral("tres");
        t.linhasTitulo << QStringLiteral("Lista de três");
        t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoNumero, false);
        t.AddColuna(QStringLiteral("Letra"));
        t.AddColuna(QStringLiteral("Valor"), 0, ReportColuna::TipoNumero);
        t.AddLinha({"1", "B", "10"});
        t.AddLinha({"2", "A", "9"});
        t.AddLinha({"3", "B", "9"});
        return t;
    }
    // Reads one column from top to bottom as the list shows it, so the result follows the current
    // sort and not the order in which the lines were added.
    static QStringList Mostra(const CMFCListCtrlEx* lista, int coluna) {
        QStringList textos;
        for (int r = 0; r < lista->GetItemCount(); ++r)
            textos << lista->GetCellText(r, coluna);
        return textos;
    }
    static void ClicaCabecalho(CMFCListCtrlEx* lista, int coluna) {
        // The click goes through the header's own mouse handling instead of calling OnHeaderClick.
        // The point is 5 pixels inside the section's left edge in viewport coordinates, so the
        // view must be shown and the column must lie within its visible width.
        QHeaderView* h = lista->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna) + 5, h->height() / 2));
    }

    // Views keep a pointer to this frame. As a fixture member it outlives the views that the tests
    // create on the stack.
    FakeFramePrincipal frame;
};

TEST_F(ListaViewTest, HeadingClicksSortDescendingThenAscendingAndKeepTheRunningNumber) {
    COrvoListaView view(Tres(), &frame);
    view.resize(400, 200);
    view.show();
    CMFCListCtrlEx* lista = view.GetListCtrl();
    EXPECT_EQ(lista->GetColumnType(2), ReportColuna::TipoNumero);
    // There is no column 7 in this table: an index past the end answers 0 instead of reading
    // outside the columns.
    EXPECT_EQ(lista->GetColumnType(7), 0);

    ClicaCabecalho(lista, 2);
    EXPECT_EQ(Mostra(lista, 2), (QStringList{"10", "9", "9"}));
    EXPECT_EQ(Mostra(lista, 1), (QStringList{"B", "A", "B"}));
    EXPECT_EQ(lista->GetSortColumn(), 2);
    EXPECT_EQ(lista->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // The second click is a fresh stable sort, not the first result turned over. Reversing 10B,
    // 9A, 9B would give B, A, B in the letter column, whereas ties must still read A before B,
    // hence A, B, B.
    ClicaCabecalho(lista, 2);
    EXPECT_EQ(Mostra(lista, 2), (QStringList{"9", "9", "10"}));
    EXPECT_EQ(Mostra(lista, 1), (QStringList{"A", "B", "B"}));
    // Column 0 counts the positions whatever the order, and does not sort.
    EXPECT_EQ(Mostra(lista, 0), (QStringList{"1", "2", "3"}));
    // A click on a column that does not sort must leave both the rows and the remembered sort
    // column alone, so column 2 is still reported.
    ClicaCabecalho(lista, 0);
    EXPECT_EQ(Mostra(lista, 1), (QStringList{"A", "B", "B"}));
    EXPECT_EQ(lista->GetSortColumn(), 2);
    SaveScreen(&view, QStringLiteral("lista_ordenada"));
}

TEST_F(ListaViewTest, DoubleClickOpensTheLinesTimetableAndClosingClearsTheFlag) {
    AbreStore();
    frame.tabHora = tab.get();
    ReportTable t = Tres();
    // Only the line at index 1 gets a target. The other two keep the default, which the double
    // click on row 0 relies on below.
    t.linhas[1].abreTipo = ReportLinha::AbreTurma;
    t.linhas[1].abreNome = QStringLiteral("7A");
    // The view is built without a main window, yet its double click has to reach frame. That link
    // can only come from opening it through OpenChildWindow, which also sets the open flag for the
    // same number, 32797.
    auto* view = new COrvoListaView(std::move(t), nullptr, 32797);
    auto* janela = new COrvoListFrame(&frame);
    frame.OpenChildWindow(janela, view, CFramePrincipal::ModoHorario, QStringLiteral("Três"), 32797);
    EXPECT_EQ(frame.modo, CFramePrincipal::ModoHorario);
    EXPECT_TRUE(frame.IsOpenFlag(32797));
    EXPECT_EQ(view->IsCommandEnabled(32838), std::optional<bool>(false));
    EXPECT_EQ(view->IsCommandEnabled(32935), std::optional<bool>(true));

    CMFCListCtrlEx* lista = view->GetListCtrl();
    // A line without a timetable opens nothing.
    emit lista->itemDoubleClicked(lista->topLevelItem(0), 0);
    EXPECT_TRUE(frame.abertos.empty());
    // The rows are still unsorted, so item 1 is the line that names 7A. The signal is emitted
    // directly, which makes the test independent of where the row lies on screen.
    emit lista->itemDoubleClicked(lista->topLevelItem(1), 0);
    ASSERT_EQ(frame.abertos.size(), 1u);
    EXPECT_EQ(frame.abertos[0].first, CFramePrincipal::AbreTurma);
    EXPECT_EQ(frame.abertos[0].second, static_cast<TemHorario*>(T("7A")));

    // Pending events run before the flag is read, so the test asks only that closing clears it
    // once the event loop has turned, not before OnCommand returns.
    EXPECT_TRUE(view->OnCommand(32813));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.IsOpenFlag(32797));
}

TEST_F(ListaViewTest, ExportWritesTheShownOrderAndPrintingMakesPages) {
    AbreStore();
    frame.tabHora = tab.get();
    QTemporaryDir pasta;
    // The path has no extension on purpose. The file is later read as lista.csv, so the ending has
    // to be added by the export.
    auto escolhedor = std::make_shared<Escolhedor>(pasta.filePath(QStringLiteral("lista")));
    CFileChooser::Install(escolhedor);
    COrvoListaView view(Tres(), &frame);
    // Sorting by letter descending puts the two B lines first, in their original order, and A
    // last. This happens before the export so that the file can be told apart from the unsorted
    // table.
    view.OnHeaderClick(1);
    view.OnCommand(32935);
    EXPECT_EQ(escolhedor->titulos, QStringList{QStringLiteral("Exportar Para")});
    EXPECT_EQ(escolhedor->nomes, QStringList{QStringLiteral("tres.csv")});
    QFile f(pasta.filePath(QStringLiteral("lista.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The running number is written by position, not taken from the line: the line added as 3, B,
    // 9 comes out second and so as 2;B;9. Each field, the last one included, ends in a semicolon,
    // and each line in CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("No.;Letra;Valor;\r\n1;B;10;\r\n2;B;9;\r\n3;A;9;\r\n"));

    // The printed pages carry the term's title, as the list made without it.
    ReportImpressao::SetRelogio([] { return QDateTime(QDate(2025, 3, 3), QTime(9, 5)); });
    QPdfWriter pdf(pasta.filePath(QStringLiteral("lista.pdf")));
    // The resolution is set before the page size is taken from the writer, because the layout and
    // the widths count in dots of ReportImpressao::Dpi.
    pdf.setResolution(ReportImpressao::Dpi);
    EXPECT_EQ(view.Imprime(pdf), 1);
    // Tres() sets no term title, so the one found here was put into the table by the view, which
    // can reach the term only through frame.
    EXPECT_EQ(view.GetTabela().tituloEpoca, tab->GetEpoca()->GetTitulo());
    EXPECT_GT(QFileInfo(pasta.filePath(QStringLiteral("lista.pdf"))).size(), 0);
    GuardaPrimeiraPagina(view.GetTabela(), ReportImpressao::Pagina(pdf), view.Larguras(),
                         QStringLiteral("lista_pagina"));
    ReportImpressao::SetRelogio(nullptr);
}

// "Horários Incompletos" open while a lesson of its teacher is deleted: a click on "Horas em
// Falta" shows the new figure, the export writes it and the printout shows it.
TEST_F(ListaViewTest, IncompleteTimetablesFollowALessonDeletedWhileOpen) {
    // The updates precede AbreStore so that the opened store sees them. Teacher 1 has 6 contracted
    // hours and teacher 2 has none, which leaves AS as the only line of the list.
    Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=0");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=6 WHERE Numero=1");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=0 WHERE Numero=2");
    AbreStore();
    frame.tabHora = tab.get();
    // Two lessons of two hours fill 4 of the 6 contracted hours, so the list starts at 2.0
    // missing. Each hour deleted below raises that by one: 3.0, then 4.0.
    Coloca("7A", "MAT", 1, 1, 2);
    Coloca("7A", "MAT", 2, 1, 2);
    COrvoListaView view(HorIncView::Constroi(tab.get()), &frame, 32798);
    view.resize(420, 160);
    view.show();
    CMFCListCtrlEx* lista = view.GetListCtrl();
    ASSERT_EQ(Mostra(lista, 0), QStringList{"AS"});
    EXPECT_EQ(Mostra(lista, 2), QStringList{"2.0"});

    ASSERT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 1, 1, true, false));
    // The click does more than sort: the list is filled again from the store, and that is how the
    // deletion becomes visible. With a single row the order itself cannot change.
    ClicaCabecalho(lista, 2);
    EXPECT_EQ(Mostra(lista, 2), QStringList{"3.0"});
    SaveScreen(&view, QStringLiteral("horarios_incompletos_apos_apagar"));

    QTemporaryDir pasta;
    CFileChooser::Install(std::make_shared<Escolhedor>(pasta.filePath(QStringLiteral("inc"))));
    view.OnCommand(32935);
    QFile f(pasta.filePath(QStringLiteral("inc.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("AS;Ana Silva;3.0;\r\n"));

    // One more hour goes: the printout, computed as it prints, shows 4.0, while the list shows
    // 3.0 until its next refill.
    ASSERT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 2, 1, 1, true, false));
    // TabelaImpressa returns a freshly computed table and leaves the shown one untouched, so the
    // two may differ, here 4.0 against 3.0.
    const ReportTable impressa = view.TabelaImpressa();
    ASSERT_EQ(impressa.NumLinhasExibidas(), 1);
    EXPECT_EQ(impressa.linhas[0].TextoImpresso(2), QStringLiteral("4.0"));
    EXPECT_EQ(Mostra(lista, 2), QStringList{"3.0"});
    QPdfWriter pdf(pasta.filePath(QStringLiteral("inc.pdf")));
    pdf.setResolution(ReportImpressao::Dpi);
    EXPECT_EQ(view.Imprime(pdf), 1);
    GuardaPrimeiraPagina(impressa, ReportImpressao::Pagina(pdf), view.Larguras(),
                         QStringLiteral("horarios_incompletos_pagina"));
}

// Printing offers the list's pages to the print dialog and prints only the range chosen there.
TEST_F(ListaViewTest, PrintingOffersTheListsPagesAndPrintsTheChosenRange) {
    ReportTable t = Tres();
    // Together with the three lines of Tres() this makes 400, enough for more pages than the range
    // chosen later.
    for (int i = 4; i <= 400; ++i)
        t.AddLinha({QString::number(i), QStringLiteral("C"), QString::number(i % 7)});
    COrvoListaView view(std::move(t), &frame);
    QTemporaryDir pasta;
    int oferecidas = 0;
    QString pdf;
    int primeira = 0, ultima = 0;
    // The hook stands in for the print dialog and receives the last page on offer. It captures by
    // reference, so changing pdf, primeira and ultima between two prints changes its next answer.
    // While primeira is 0 no range is set and the whole list is printed.
    CImpressora::SetPedido([&](QPrinter* printer, int ultimaPagina) {
        oferecidas = ultimaPagina;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        if (primeira > 0)
            printer->setFromTo(primeira, ultima);
        return true;
    });
    // Had the real print dialog come up, it would wait for a user.
    QTimer guarda;
    // The timer keeps firing inside a modal dialog's own event loop, so an unexpected dialog gets
    // closed and the page checks fail instead of the test standing still.
    QObject::connect(&guarda, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guarda.start(200);
    // Counts the page objects in the PDF text. The newline in the pattern matters: without it the
    // page tree's "/Type /Pages" would be counted too. A file that cannot be opened gives -1,
    // which no page count can equal.
    const auto paginasImpressas = [&pdf] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count("/Type /Page\n")) : -1;
    };
    pdf = pasta.filePath(QStringLiteral("todas.pdf"));
    EXPECT_TRUE(view.OnCommand(32791));
    // With more than three pages, the range 2 to 3 is a true part of the list, so printing
    // everything could not pass for printing the range.
    ASSERT_GT(oferecidas, 3);
    EXPECT_EQ(paginasImpressas(), oferecidas);
    pdf = pasta.filePath(QStringLiteral("duas.pdf"));
    primeira = 2;
    ultima = 3;
    EXPECT_TRUE(view.OnCommand(32791));
    EXPECT_EQ(paginasImpressas(), 2);
    // The hook refers to local variables of this test and is shared by later prints, so it is
    // removed before they go out of scope.
    CImpressora::SetPedido(nullptr);
}

TEST_F(ListaViewTest, DataProblemsInRecordOrderHighlightedAndSortedLikeAnyList) {
    RecordingMessageHandler caixas;
    // The problems are given as B, A, B and must come out ordered by record, with equal records in
    // the order given: A y, B x, B z. The third value marks the highlighted problem, here A.
    CListaViewBugs view({{QStringLiteral("B"), QStringLiteral("x"), 0},
                         {QStringLiteral("A"), QStringLiteral("y"), 1},
                         {QStringLiteral("B"), QStringLiteral("z"), 0}},
                        {QStringLiteral("Registo"), QStringLiteral("Descrição do erro")});
    QTreeWidget* lista = view.GetLista();
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Descrição do erro"));
    EXPECT_EQ(Mostra(view.GetListCtrl(), 0), (QStringList{"A", "B", "B"}));
    EXPECT_EQ(Mostra(view.GetListCtrl(), 1), (QStringList{"y", "x", "z"}));
    EXPECT_EQ(view.GetListCtrl()->GetRowTextColor(0), QColor(128, 37, 0));
    EXPECT_NE(view.GetListCtrl()->GetRowTextColor(1), QColor(128, 37, 0));
    EXPECT_EQ(view.GetTabela().linhasTitulo, QStringList{QStringLiteral("Registos alterados")});
    view.resize(400, 160);
    view.show();
    SaveScreen(&view, QStringLiteral("lista_erros"));

    // The first click on "Registo" sorts it descending; the problems move with their records.
    view.OnHeaderClick(0);
    EXPECT_EQ(Mostra(view.GetListCtrl(), 0), (QStringList{"B", "B", "A"}));
    EXPECT_EQ(Mostra(view.GetListCtrl(), 1), (QStringList{"x", "z", "y"}));
    EXPECT_EQ(view.GetListCtrl()->GetRowTextColor(2), QColor(128, 37, 0));
}

} // namespace

#include "reports/CDirectorTurmaListView.h"
#include "reports/CDiscDocListView.h"
#include "reports/CDiscTurListView.h"
#include "reports/ListaCategView.h"
#include "reports/ListaCursosView.h"
#include "reports/ListaDiscView.h"
#include "reports/ListaDocView.h"
#include "reports/ListaEpocaView.h"
#include "reports/ListaGrupoDocView.h"
#include "reports/ListaSalaView.h"
#include "reports/ListaTipoSalaView.h"
#include "reports/ListaTurmaView.h"

namespace {

// The lists a record form or the assignment document opens, each shown in the list window.
TEST_F(ListaViewTest, TableAndRecordListsShowInTheListWindow) {
    AbreStore();
    frame.tabHora = tab.get();
    const SFiltrosLista todos;
    // Each name serves both as the trace shown on a failure and as the name of the saved screen,
    // so it has to be unique.
    const std::pair<const char*, ReportTable> listas[] = {
        {"tabela_epocas", ListaEpocaView::Constroi(tab.get(), todos)},
        {"tabela_tipos_sala", ListaTipoSalaView::Constroi(tab.get(), todos)},
        {"tabela_salas", ListaSalaView::Constroi(tab.get(), todos)},
        {"tabela_categorias", ListaCategView::Constroi(tab.get(), todos)},
        {"tabela_grupos_docentes", ListaGrupoDocView::Constroi(tab.get(), todos)},
        {"tabela_docentes", ListaDocView::Constroi(tab.get(), todos)},
        {"tabela_disciplinas", ListaDiscView::Constroi(tab.get(), todos)},
        {"tabela_cursos", ListaCursosView::Constroi(tab.get(), todos)},
        {"tabela_turmas", ListaTurmaView::Constroi(tab.get(), todos)},
        {"lista_diretores_turma", CDirectorTurmaListView::Constroi(tab.get(), {T("7A")})},
        {"lista_docentes_turma", CDiscDocListView::Constroi(tab.get(), T("7A"))},
        {"lista_disciplinas_turma", CDiscTurListView::Constroi(tab.get(), T("7A"), nullptr)},
    };
    for (const auto& [nome, tabela] : listas) {
        SCOPED_TRACE(nome);
        // The view works on its own table, and the one in the array is const. It can therefore
        // serve as the reference for the row and column counts.
        COrvoListaView view(tabela, &frame);
        EXPECT_EQ(view.GetListCtrl()->GetItemCount(), tabela.NumLinhasExibidas());
        EXPECT_EQ(view.GetListCtrl()->columnCount(), tabela.NumColunas());
        view.resize(640, 220);
        view.show();
        SaveScreen(&view, QString::fromLatin1(nome));
    }
}

} // namespace
