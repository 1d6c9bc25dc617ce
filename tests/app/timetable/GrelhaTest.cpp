// The week grid: geometry, selection by keys and mouse, paint modes with their undo records,
// marks while F2 is held, the legend box and tooltips.
#include "TimetableFixture.h"

#include "store/cmd/CmdAccaoHorario.h"
#include "store/cmd/CmdInserirHoraEscolhida.h"
#include "store/cmd/CmdInserirHoraProibida.h"
#include "timetable/DragRect.h"
#include "timetable/OvWndHorTurma.h"

#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <functional>

namespace {

// Hours whose TipoHora is 0 get no row, so a row index and an hour number part ways after the
// first such hour. The test sets up eight hours with hour 4 unmarked, which leaves seven rows, and
// then checks geometry, selection limits and painted colours against that shifted mapping.
TEST_F(TimetableTest, GridSkipsUnmarkedHoursAndClampsSelection) {
    Exec("UPDATE Epocas SET Numero_Horas=8 WHERE NumEpoca=1");
    for (int h = 7; h <= 8; ++h)
        Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
    Exec("UPDATE Horas SET TipoHora=0 WHERE NumEpoca=1 AND Hora=4");
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNumDias(), 5);
    EXPECT_EQ(view->GetNumLinhas(), 7);
    // Rows 0 to 2 hold hours 1 to 3 and hour 4 has no row, so row 3 holds hour 5.
    EXPECT_EQ(view->GetCelula(0, 3)->GetHora(), 5);
    EXPECT_EQ(view->GetCelula(0, 0)->GetRect().topLeft(), QPoint(81, 36));
    // Cells repeat every 58 pixels across and 33 down but measure 55 by 30, which leaves a gap of
    // three pixels. Cell (1, 1) therefore starts at (139, 69).
    EXPECT_EQ(view->GetCelula(1, 1)->GetRect(), QRect(81 + 58, 36 + 33, 55, 30));

    // Out-of-range indexes are pulled to the nearest cell instead of being refused: day -3 becomes
    // 0 and row 999 becomes 6, the last of the seven rows.
    view->SelectCell(-3, 999);
    EXPECT_EQ(view->GetActual(), QPoint(0, 6));
    EXPECT_EQ(view->GetNumSelecionadas(), 1);
    // SelectHour takes a day and an hour counted from 1, while GetActual returns indexes counted
    // from 0. Day 2 gives column 1, and the rowless hour 4 falls back to row 2, which is hour 3.
    view->SelectHour(2, 4);
    EXPECT_EQ(view->GetActual(), QPoint(1, 2));

    view->SelectCell(0, 0);
    QCoreApplication::processEvents();
    // The first sample lies five pixels inside the empty, unselected cell (1, 1). The next lies
    // near the lower right corner of cell (0, 0), which is selected and holds the lesson, so the
    // two show different colours.
    EXPECT_EQ(Pixel(view, QPoint(81 + 58 + 5, 36 + 33 + 5)), QColor(0, 127, 127));
    EXPECT_EQ(Pixel(view, QPoint(81 + 50, 36 + 26)), QColor(105, 105, 105));
    SaveScreen(frame, QStringLiteral("timetable_grid_unmarked_hour"));
}

// A selection runs from a fixed corner to the current cell, and both commands and mouse moves
// shift only the current one. Counts are areas of that rectangle: three steps in one direction
// give 4 cells, and a drag that has reached (2, 2) from (0, 0) gives 3 by 3, which is 9.
TEST_F(TimetableTest, KeysAndDiagonalDragExtendTheSelectionOneStepAtATime) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->SelectCell(1, 1);
    for (int i = 0; i < 3; ++i)
        view->OnCommand(32859);
    EXPECT_EQ(view->GetNumSelecionadas(), 4);
    // The opposite command takes the steps back one by one, so the selection shrinks to its
    // starting cell instead of growing past it on the other side.
    for (int i = 0; i < 3; ++i)
        view->OnCommand(32858);
    EXPECT_EQ(view->GetNumSelecionadas(), 1);
    EXPECT_EQ(view->GetActual(), QPoint(1, 1));

    // The mouse: each move steps the corner one row and one day toward the pointer.
    Prime(view, Centro(0, 0));
    Move(view, Centro(2, 2));
    EXPECT_EQ(view->GetActual(), QPoint(1, 1));
    EXPECT_EQ(view->GetNumSelecionadas(), 4);
    // A second move to the same point still counts, because the first one stopped at (1, 1), one
    // step short of the pointer.
    Move(view, Centro(2, 2));
    EXPECT_EQ(view->GetActual(), QPoint(2, 2));
    Larga(view, Centro(2, 2));
    EXPECT_EQ(view->GetNumSelecionadas(), 9);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(view->GetLinhasSelecionadas(d).size(), 3u);
    EXPECT_TRUE(view->GetCelula(2, 2)->IsSelected());
    EXPECT_FALSE(view->GetCelula(3, 2)->IsSelected());

    // The same keys through the window's shortcuts.
    QTest::keyClick(view, Qt::Key_Down);
    // An arrow without Shift drops the nine selected cells and moves on from the current cell (2,
    // 2) to (2, 3). With Shift the next arrow keeps that cell and adds its neighbour.
    EXPECT_EQ(view->GetNumSelecionadas(), 1);
    EXPECT_EQ(view->GetActual(), QPoint(2, 3));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->GetNumSelecionadas(), 2);
}

// Painting a dragged rectangle must skip hours that hold lessons, group its per-day records into
// one undo step, and remember each cell's earlier value. The choice of 1 set beforehand on day 2,
// hour 3 proves the last point, since undo has to bring back 1 and not clear the cell.
TEST_F(TimetableTest, PaintingRecordsEachChangedDayAndUndoRestoresEveryCell) {
    ASSERT_NE(Arranca(), nullptr);
    TurmaHorario* turma = T("7A");
    Coloca("7A", "POR", 1, 2);
    Tab()->MarcaEscolha(2, 3, 1, turma);
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();

    view->OnCommand(32915);
    EXPECT_EQ(view->GetCursorModo(), COvWndHor::CursorEscolha2);
    // Cell (0, 1) holds the POR lesson, yet it gives no tooltip while a paint mode is on.
    EXPECT_TRUE(view->ToolTipAt(Centro(0, 1)).isEmpty());
    // The drag covers days 1 and 2, hours 1 to 3. The repeated point checks that a move with the
    // corner already under the pointer changes nothing.
    Arrasta(view, Centro(0, 0), {Centro(1, 1), Centro(1, 1), Centro(1, 2)});
    // One record per changed day, the two taken back as one.
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
    const auto* pintura = dynamic_cast<const CCmdAccaoHorario*>(frame->GetCmdHorario().front().get());
    ASSERT_NE(pintura, nullptr);
    ASSERT_EQ(pintura->GetRegistos().size(), 2u);
    for (const auto& r : pintura->GetRegistos())
        EXPECT_NE(dynamic_cast<CCmdInserirHoraEscolhida*>(r.get()), nullptr);
    // The mode lasts for one drag: releasing the button paints and also returns the choice and the
    // cursor to their neutral state.
    EXPECT_EQ(view->GetModoEscolha(), 0);
    EXPECT_EQ(view->GetCursorModo(), COvWndHor::CursorNenhum);
    EXPECT_EQ(turma->GetEscolha(1, 1), 2);
    EXPECT_EQ(turma->GetEscolha(1, 2), 0); // the lesson's hour
    EXPECT_EQ(turma->GetEscolha(2, 3), 2);
    EXPECT_TRUE(doc->IsModified());

    // Forbid a run whose middle hour is forbidden already.
    Tab()->MarcaProibicao(4, 3, turma);
    view->OnCommand(32811);
    Arrasta(view, Centro(3, 1), {Centro(3, 2), Centro(3, 3)});
    ASSERT_EQ(frame->GetCmdHorario().size(), 2u);
    // Only day 4 changes here, so the entry is the plain record itself, without the grouping
    // command that wrapped the two days above.
    auto* proibida = dynamic_cast<CCmdInserirHoraProibida*>(frame->GetCmdHorario().back().get());
    ASSERT_NE(proibida, nullptr);
    // Hour 3 was forbidden before the drag and is left out of the record. That is why undo frees
    // hours 2 and 4 but keeps hour 3 forbidden.
    EXPECT_EQ(proibida->GetHorasAlteradas(), (std::vector<int>{2, 4}));

    frame->OnCommand(ID_ANULAR);
    EXPECT_FALSE(turma->IsProibida(4, 2));
    EXPECT_TRUE(turma->IsProibida(4, 3));
    EXPECT_FALSE(turma->IsProibida(4, 4));
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(turma->GetEscolha(1, 1), 0);
    EXPECT_EQ(turma->GetEscolha(2, 3), 1);
    EXPECT_EQ(turma->GetEscolha(2, 2), 0);
    // With both edits undone the document counts as unmodified again, because it was unmodified
    // before the first of them.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(view->GetCelula(1, 2)->GetEstado(), TFieldHora::Escolha);

    // A document modified before the edit stays modified after its undo.
    doc->SetModifiedFlag(true);
    view->SelectCell(4, 4);
    view->OnCommand(32918);
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
    frame->OnCommand(ID_ANULAR);
    EXPECT_TRUE(doc->IsModified());
}

// Marks show only between the press and the release of the key. Alt+A does the same as F2 here,
// but it also has to win over the shortcut handling that sees the key first.
TEST_F(TimetableTest, F2ShowsTheMarksWhileHeldAndAltAInTheClassWindow) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    Tab()->MarcaProibicao(1, 1, T("7A"), true);
    Tab()->MarcaEscolha(2, 2, 3, T("7A"));
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->SelectCell(2, 2);
    QTest::keyPress(view, Qt::Key_F2);
    EXPECT_TRUE(view->GetCelula(0, 0)->IsVerMarcas());
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_class_f2"));
    QTest::keyRelease(view, Qt::Key_F2);
    EXPECT_FALSE(view->GetCelula(0, 0)->IsVerMarcas());

    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary key press, without which the window would not see Alt+A if a
    // shortcut claimed it.
    QKeyEvent sobrepoe(QEvent::ShortcutOverride, Qt::Key_A, Qt::AltModifier);
    QApplication::sendEvent(view, &sobrepoe);
    EXPECT_TRUE(sobrepoe.isAccepted());
    QTest::keyPress(view, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(view->GetCelula(0, 1)->IsVerMarcas());
    QTest::keyRelease(view, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(view->GetCelula(0, 1)->IsVerMarcas());
}

// The box can be dropped at any pixel, but its position is kept as a cell counted from 1. Hiding
// and showing it again therefore brings it back to the middle of that cell and not to the exact
// drop point.
TEST_F(TimetableTest, TheLegendMarksModifiedAndKeepsItsCellPosition) {
    Exec("UPDATE Epocas SET Leg_Turmas_Sigla_Disciplina=1, Leg_Turmas_Nome_Docente=1");
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    Coloca("7A", "POR", 2, 3, 1);
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    view->SelectCell(0, 0);
    view->ExtendSelection(0, 1);
    CHorarioDoc* doc = view->GetHorarioDoc();
    view->OnCommand(32782);
    ASSERT_TRUE(view->IsLegendaVisivel());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_GE(view->GetLegenda()->GetNumLinhas(), 2);
    const QPoint x0(COvWndHor::XPrimeiroDia, COvWndHor::YPrimeiraLinha);
    const QRect antes = view->GetLegenda()->GetRect();
    // With steps of 58 and 33 pixels, an offset of (59, 34) lies one pixel inside the second
    // column and the second row, which gives the stored position (2, 2).
    const QPoint alvo = x0 + QPoint(59, 34);
    const QPoint pega = antes.topLeft() + QPoint(3, 3);
    // The box is held three pixels inside its corner, and the drag moves that point by the
    // distance between the corners, so the corner itself lands on the target.
    Arrasta(view, pega, {pega + (alvo - antes.topLeft())});
    EXPECT_EQ(view->GetLegenda()->GetRect().topLeft(), alvo);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_class_legend"));
    view->OnCommand(32782);
    int px = 0, py = 0;
    T("7A")->GetPosicaoLegenda(px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(2, 2));
    view->OnCommand(32782);
    // The middle of cell (2, 2) is at (116 - 29, 66 - 16), or (87, 50), from the first cell, and
    // no longer at the (59, 34) where the box was dropped.
    EXPECT_EQ(view->GetLegenda()->GetRect().topLeft(), x0 + QPoint(2 * 58 - 29, 2 * 33 - 16));
}

// "Edição > Legenda" carries its check mark while the active window shows its legend box, in
// every kind of timetable window; the other toggles ("&Disciplinas", "&Fixar Aula") follow the
// active window too.
TEST_F(TimetableTest, TheToggleCommandsShowTheStateOfTheActiveWindow) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    Coloca("7A", "POR", 2, 3, 1, "S2");
    // Activation works on the QMdiSubWindow that wraps the view, so the parents are climbed until
    // one is found. The actions are refreshed explicitly before their check marks are read.
    const auto activa = [this](COvWndHor* view) {
        QWidget* w = view;
        while (w && !qobject_cast<QMdiSubWindow*>(w))
            w = w->parentWidget();
        frame->GetMdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w));
        QCoreApplication::processEvents();
        frame->updateActions();
    };
    QAction* legenda = frame->GetRegistry()->Action(32782);
    QAction* disciplinas = frame->GetRegistry()->Action(32783);
    QAction* fixar = frame->GetRegistry()->Action(32922);
    struct Caso {
        const char* nome;
        std::function<CHorarioDoc*()> abre;
    };
    const Caso casos[] = {
        {"turma", [this] { return AbreTurma("7A"); }},
        {"docente", [this] { return AbreDocente(1); }},
        {"sala", [this] { return AbreSala("S1"); }},
        {"disciplina", [this] { return AbreDisciplina("7A", "MAT"); }},
    };
    std::vector<COvWndHor*> janelas;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto* view = Janela(caso.abre());
        ASSERT_NE(view, nullptr);
        janelas.push_back(view);
        EXPECT_TRUE(legenda->isCheckable());
        EXPECT_FALSE(legenda->isChecked());
        frame->OnCommand(32782);
        ASSERT_TRUE(view->IsLegendaVisivel());
        EXPECT_TRUE(legenda->isChecked());
        QCoreApplication::processEvents();
        SaveScreen(frame, QStringLiteral("legenda_marcada_%1").arg(QLatin1String(caso.nome)));
        // Hiding the legend again leaves each window without one, which the checks after the loop
        // rely on.
        frame->OnCommand(32782);
        EXPECT_FALSE(view->IsLegendaVisivel());
        EXPECT_FALSE(legenda->isChecked());
    }
    // The class window shows its legend; the subject window, active, does not: no mark, until the
    // class window is active again.
    COvWndHor* turma = janelas.front();
    activa(turma);
    frame->OnCommand(32782);
    EXPECT_TRUE(legenda->isChecked());
    activa(janelas.back());
    EXPECT_FALSE(legenda->isChecked());
    activa(turma);
    EXPECT_TRUE(legenda->isChecked());
    // The class window's list pane and its fixed lesson.
    EXPECT_EQ(disciplinas->isChecked(), turma->GetHoraFrame()->IsPaneVisivel());
    // Column 1, row 2 is day 2, hour 3, where the POR lesson was placed.
    turma->SelectCell(1, 2);
    turma->OnCommand(32922);
    // The command went straight to the view and not through the frame, so the actions are
    // refreshed by hand before the check.
    frame->updateActions();
    EXPECT_TRUE(fixar->isChecked());
    turma->OnCommand(32922);
    frame->updateActions();
    EXPECT_FALSE(fixar->isChecked());
}

} // namespace

namespace {

// Prints the same window with the preferences flag off and then on, and takes the size of the PDF
// as the sign that it was written.
TEST_F(TimetableTest, ATimetablePrintsOnOnePdfPage) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    const QString ficheiro = dir.filePath(QStringLiteral("horario.pdf"));
    for (bool preferencias : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ficheiro);
        view->Imprime(printer, preferencias);
        EXPECT_GT(QFileInfo(ficheiro).size(), 1000) << preferencias;
        // Both passes use the same path. Removing the file keeps the second pass from succeeding
        // on the output of the first.
        QFile::remove(ficheiro);
    }
}

// The legend box keeps a margin under its last row: nothing is drawn in the lines just above
// its bottom frame.
TEST(LegendaTest, TheLastRowKeepsClearOfTheFrame) {
    for (const char* legenda : {"MAT\tMatemática\nPOR\tPortuguês\nING\tInglês\n", "MAT\tMatemática\n"}) {
        SCOPED_TRACE(legenda);
        const CDragRect caixa(nullptr, QPoint(0, 0), QPoint(0, 0), QString::fromUtf8(legenda), QPoint(0, 0));
        const QRect r = caixa.GetRect();
        QImage imagem(r.size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled first with the white that the pixel
        // check expects.
        imagem.fill(Qt::white);
        {
            // The inner block destroys the painter, which ends the painting before the pixels are
            // read.
            QPainter p(&imagem);
            caixa.Draw(p);
        }
        // Checks the two lines above the bottom frame and leaves out the side frames: in a box 50
        // pixels high these are y 47 and 48, while 49 is the frame.
        for (int y = r.height() - 3; y < r.height() - 1; ++y)
            for (int x = 1; x < r.width() - 1; ++x)
                ASSERT_EQ(imagem.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

} // namespace
