// The teacher, room and subject windows, and what every kind of cell shows.
#include "TimetableFixture.h"

#include "model/AulaSala.h"
#include "panes/ListDockPane.h"
#include "pickers/InputDlg.h"

#include "store/cmd/CmdApagarAulaApoio.h"
#include "store/cmd/CmdApagarHoraEscolhida.h"
#include "store/cmd/CmdApagarHoraProibida.h"
#include "timetable/CmdInserirAulaApoio.h"
#include "timetable/CmdInserirSalaOcupada.h"
#include "timetable/FieldHoraDocente.h"
#include "timetable/FieldHoraTurma.h"
#include "timetable/OvWndHorProfessor.h"
#include "timetable/OvWndHorSala.h"
#include "timetable/OvWndHorTurma.h"
#include <QTreeWidget>

namespace {

// Answers the one-line dialog for the life of the object.
struct Resposta {
    explicit Resposta(std::optional<QString> texto) {
        CInputDlg::SetExecutor([texto](QString& t) {
            if (!texto)
                return false;
            t = *texto;
            return true;
        });
    }
    ~Resposta() { CInputDlg::SetExecutor(nullptr); }
};

TEST_F(TimetableTest, CellsShowTheStateOfTheirHour) {
    Exec("UPDATE Epocas SET Salas_Sigla_Turma=1");
    ASSERT_NE(Arranca(), nullptr);
    TurmaHorario* turma = T("7A");
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    Coloca("7A", "POR", 2, 2, 1);
    Tab()->MarcaEscolha(2, 2, 2, turma, true);
    Tab()->MarcaProibicao(2, 2, turma, true);
    turma->GetGrelha()->SetIntervalo(3, 3);
    Tab()->FixaAula(1, 1, turma);
    auto* view = Janela(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCelula(4, 4)->GetEstado(), TFieldHora::Vazia);
    EXPECT_EQ(view->GetCelula(0, 0)->GetEstado(), TFieldHora::Aulas);
    EXPECT_EQ(static_cast<TFieldHoraTurma*>(view->GetCelula(0, 0))->GetMascaraFixa(), 1);
    EXPECT_EQ(view->GetCelula(0, 0)->GetToolTip(), QStringLiteral("MAT (T), S1"));
    EXPECT_EQ(view->GetCelula(1, 1)->GetToolTip(), QStringLiteral("POR (T),  \n2º Escolha\nProibido"));
    TFieldHora* pausa = view->GetCelula(2, 2);
    EXPECT_EQ(pausa->GetEstado(), TFieldHora::NaoLetiva);
    EXPECT_EQ(pausa->GetToolTip(), QStringLiteral("Tempo Não Letivo"));
    view->SelectCell(4, 4);
    Arrasta(view, Centro(2, 2), {});
    EXPECT_EQ(view->GetActual(), QPoint(4, 4));

    // Room: lessons name the class with Salas_Sigla_Turma; a reservation added after the lessons
    // gives its text, a lesson first none.
    SalaHorario* sala = S("S1");
    sala->GetGrelha()->AddReserva(new AulaSala(QStringLiteral("Reunião")), 1, 1);
    auto* salaView = Janela(AbreSala("S1"));
    ASSERT_NE(salaView, nullptr);
    EXPECT_EQ(salaView->GetCelula(0, 0)->GetEstado(), TFieldHora::Reservada);
    EXPECT_EQ(salaView->GetCelula(0, 0)->GetToolTip(), QStringLiteral("Reunião"));
    Coloca("7A", "MAT", 3, 4, 1, "S1");
    salaView->RefreshCells();
    EXPECT_EQ(salaView->GetCelula(2, 3)->GetToolTip(), QStringLiteral("MAT (T) -- 7A"));
    Tab()->GetEpoca()->SetSalas_Sigla_Turma(0);
    salaView->RefreshCells();
    EXPECT_EQ(salaView->GetCelula(2, 3)->GetToolTip(), QStringLiteral("MAT (T) -- AS"));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_room_window"));

    // Subject: the first lesson's room, "Sem Sala" without one.
    auto* discView = Janela(AbreDisciplina("7A", "POR"));
    ASSERT_NE(discView, nullptr);
    EXPECT_EQ(discView->GetCelula(1, 1)->GetText(), QStringLiteral("Sem Sala"));
    EXPECT_TRUE(discView->ToolTipAt(Centro(1, 1)).isEmpty());
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_subject_window"));
}

TEST_F(TimetableTest, TeacherWindowPlacesSupportLessonsFromItsHiddenPane) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Clube"});
    ASSERT_NE(Arranca(), nullptr);
    ProfessorHorario* p = P(1);
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    Tab()->MarcaProibicao(1, 1, p, true);
    Tab()->MarcaProibicao(2, 2, p);
    auto* view = Janela<COvWndHorProfessor>(AbreDocente(1));
    ASSERT_NE(view, nullptr);
    COrvoHoraFrame* hf = view->GetHoraFrame();
    ASSERT_NE(hf, nullptr);
    EXPECT_FALSE(hf->IsPaneVisivel());
    frame->OnCommand(32783);
    EXPECT_TRUE(hf->IsPaneVisivel());
    EXPECT_TRUE(frame->GetRegistry()->Action(32783)->isChecked());
    CListDockPane* pane = hf->GetPane();
    ASSERT_EQ(pane->GetList()->topLevelItemCount(), 2);

    // Nothing chosen: nothing placed.
    view->SelectCell(2, 2);
    view->OnCommand(32778);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_FALSE(view->IsModoInserir());

    pane->SetSelectedRow(0);
    view->OnCommand(112);
    Arrasta(view, Centro(1, 0), {Centro(1, 1), Centro(1, 2)});
    // Hour 2 of day 2 is forbidden: refused without a word. One drag, one undo step.
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    EXPECT_EQ(Registos().size(), 2u);
    EXPECT_TRUE(guiao->erros.isEmpty());
    EXPECT_EQ(static_cast<TFieldHoraDocente*>(view->GetCelula(1, 0))->GetHoraApoio()->GetCount(), 1);
    EXPECT_TRUE(view->GetCelula(1, 0)->GetText().startsWith(QStringLiteral("Apoio")));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_teacher_window"));

    // A second support replaces the first; its undo gives the first back.
    pane->SetSelectedRow(1);
    view->SelectCell(1, 0);
    view->OnCommand(32778);
    EXPECT_TRUE(view->GetCelula(1, 0)->GetText().startsWith(QStringLiteral("Clube")));
    frame->OnCommand(ID_ANULAR);
    EXPECT_TRUE(view->GetCelula(1, 0)->GetText().startsWith(QStringLiteral("Apoio")));

    // Delete: the support lesson, else the forbidden mark, else the preference; never lessons.
    Tab()->MarcaEscolha(4, 1, 3, p);
    frame->ClearCmdHorario();
    view->SelectCell(0, 0);
    view->OnCommand(32776);
    EXPECT_TRUE(p->IsOcupada(1, 1));
    EXPECT_FALSE(p->IsProibida(1, 1));
    view->SelectCell(1, 0);
    view->ExtendSelection(1, 1);
    view->OnCommand(32776);
    view->SelectCell(3, 0);
    view->OnCommand(32776);
    EXPECT_FALSE(p->IsProibida(2, 2));
    EXPECT_EQ(p->GetEscolha(4, 1), 0);
    // Three deletes, the second over two cells.
    ASSERT_EQ(frame->GetCmdHorario().size(), 3u);
    const std::vector<const CCmdHorario*> registos = Registos();
    ASSERT_EQ(registos.size(), 4u);
    EXPECT_NE(dynamic_cast<const CCmdApagarHoraProibida*>(registos[0]), nullptr);
    EXPECT_NE(dynamic_cast<const CCmdApagarAulaApoio*>(registos[1]), nullptr);
    EXPECT_NE(dynamic_cast<const CCmdApagarHoraProibida*>(registos[2]), nullptr);
    EXPECT_NE(dynamic_cast<const CCmdApagarHoraEscolhida*>(registos[3]), nullptr);

    // The note.
    {
        Resposta r(QStringLiteral("Só de manhã"));
        view->OnCommand(32781);
    }
    EXPECT_EQ(p->GetObservacoes(), QStringLiteral("Só de manhã"));
}

// "Edição > Observações" changes the teacher's window only when its text changed: Esc, and
// "Fechar" on the text as it was, leave the window as it was, so that closing it asks nothing.
TEST_F(TimetableTest, TheTeachersNoteChangesTheWindowOnlyWhenItsTextChanged) {
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario", {1, 1, "Nota"});
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorProfessor>(AbreDocente(1));
    ASSERT_NE(view, nullptr);
    const struct {
        const char* nome;
        std::optional<QString> resposta;
        bool alterada;
    } casos[] = {{"Esc", std::nullopt, false},
                 {"Fechar", QStringLiteral("Nota"), false},
                 {"Fechar com outro texto", QStringLiteral("Outra nota"), true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(view->GetHorarioDoc()->IsModified());
        {
            Resposta r(c.resposta);
            view->OnCommand(32781);
        }
        EXPECT_EQ(view->GetHorarioDoc()->IsModified(), c.alterada);
    }
    EXPECT_EQ(P(1)->GetObservacoes(), QStringLiteral("Outra nota"));
}

// A note stored with other line ends than the box's own "\n" (an older file's CR LF, a lone CR):
// "Fechar" with nothing typed leaves the window unchanged and the note as stored; a word typed
// marks the window, and Ctrl+S writes the note as the box gives it back.
TEST_F(TimetableTest, AnUntouchedNoteIsNeitherMarkedNorRewrittenWhateverItsLineEnds) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {3, "CD", "Carla Dias", "C", 22.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 2.0});
    const struct {
        int docente;
        QString nota;
    } casos[] = {{1, QStringLiteral("Linha um\r\nLinha dois")},
                 {2, QStringLiteral("Linha um\nLinha dois")},
                 {3, QStringLiteral("Linha um\rLinha dois")}};
    for (const auto& c : casos)
        Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario", {1, c.docente, c.nota});
    ASSERT_NE(Arranca(), nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.docente);
        auto* view = Janela<COvWndHorProfessor>(AbreDocente(c.docente));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(P(c.docente)->GetObservacoes(), c.nota);
        NoDialogo<CInputDlg>([](CInputDlg* dlg) {
            EXPECT_EQ(dlg->GetEdit()->toPlainText(), QStringLiteral("Linha um\nLinha dois"));
            dlg->GetFechar()->click();
        });
        view->OnCommand(32781);
        EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
        EXPECT_EQ(P(c.docente)->GetObservacoes(), c.nota);
    }

    // The last window opened, the active one: a lone CR typed on.
    auto* view = Janela<COvWndHorProfessor>(AbreDocente(3));
    ASSERT_NE(view, nullptr);
    NoDialogo<CInputDlg>([](CInputDlg* dlg) {
        dlg->GetEdit()->setFocus();
        QTest::keyClicks(dlg->GetEdit(), QStringLiteral(" e mais"));
        dlg->GetFechar()->click();
    });
    view->OnCommand(32781);
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    // The dialog gone, the main window is the active one again.
    QApplication::setActiveWindow(frame);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    // Each note byte for byte: the one typed on as the box gives it, the others as stored.
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    for (const auto& c : casos) {
        const QString nota = c.docente == 3 ? QStringLiteral("Linha um\nLinha dois e mais") : c.nota;
        EXPECT_EQ(
            Scalar("SELECT hex(Comentario) FROM ObservacoesDocente WHERE NumDoc=?", {c.docente}).toString(),
            QString::fromLatin1(nota.toUtf8().toHex().toUpper()))
            << c.docente;
    }
}

TEST_F(TimetableTest, OccupyingARoomReservesOnlyItsFreeHours) {
    ASSERT_NE(Arranca(), nullptr);
    SalaHorario* sala = S("S1");
    Coloca("7A", "MAT", 1, 2, 1, "S1");
    Tab()->MarcaEscolha(1, 3, 1, sala);
    auto* view = Janela<COvWndHorSala>(AbreSala("S1"));
    ASSERT_NE(view, nullptr);
    view->SelectCell(0, 0);
    for (int i = 0; i < 3; ++i)
        view->ExtendSelection(0, i + 1);
    {
        Resposta r(QStringLiteral("Reunião"));
        view->OnCommand(32971);
    }
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
    ASSERT_EQ(Registos().size(), 2u);
    for (const CCmdHorario* c : Registos())
        EXPECT_NE(dynamic_cast<const CCmdInserirSalaOcupada*>(c), nullptr);
    EXPECT_EQ(view->GetCelula(0, 0)->GetEstado(), TFieldHora::Reservada);
    EXPECT_EQ(view->GetCelula(0, 1)->GetEstado(), TFieldHora::Aulas);
    EXPECT_EQ(view->GetCelula(0, 2)->GetEstado(), TFieldHora::Escolha);
    EXPECT_EQ(view->GetCelula(0, 3)->GetToolTip(), QStringLiteral("Reunião"));
    EXPECT_EQ(view->GetNumSelecionadas(), 1);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_room_reservation"));

    // A preference-level hour alone: no record, no modified mark.
    frame->ClearCmdHorario();
    view->GetHorarioDoc()->SetModifiedFlag(false);
    view->SelectCell(0, 2);
    {
        Resposta r(QStringLiteral("Outra"));
        view->OnCommand(32971);
    }
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());

    frame->ClearCmdHorario();
    view->SelectCell(0, 0);
    view->OnCommand(32776);
    EXPECT_EQ(view->GetCelula(0, 0)->GetEstado(), TFieldHora::Vazia);
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(view->GetCelula(0, 0)->GetEstado(), TFieldHora::Reservada);
}

TEST_F(TimetableTest, AConsolidatedTermRefusesDeletion) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=1");
    ASSERT_NE(Arranca(), nullptr);
    Tab()->MarcaProibicao(1, 1, P(1));
    auto* view = Janela(AbreDocente(1));
    ASSERT_NE(view, nullptr);
    view->SelectCell(0, 0);
    view->OnCommand(32776);
    ASSERT_EQ(guiao->erros.size(), 1);
    EXPECT_TRUE(guiao->erros[0].startsWith(QStringLiteral("Impossivel Apagar. ")));
    EXPECT_TRUE(guiao->erros[0].contains(QStringLiteral("Época Consolidada.")));
    EXPECT_TRUE(P(1)->IsProibida(1, 1));
    EXPECT_FALSE(view->IsCommandEnabled(32811).value_or(true));
}

} // namespace
