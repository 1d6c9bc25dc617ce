// One hand edit, one undo step: whatever a drag or a command of a class window changes, in this
// class and in the classes of a subject group, one Ctrl+Z puts back, and the save button and
// "&Gravar" follow the document's changed mark after it.
#include "TimetableFixture.h"

#include "framework/OrvoChildFrame.h"
#include "model/AulaTurma.h"
#include "model/solucao/SolucaoHorario.h"
#include "pickers/InputDlg.h"
#include "store/cmd/CmdAccaoHorario.h"
#include "timetable/OvWndHorTurma.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

namespace {

// The tests' school with class 7B, whose POR (teacher 2) goes with 7A's POR in subject group G.
// 7A holds MAT for two hours at day 1 from hour 1 and for one hour at day 3 hour 1, and the group
// G at day 2 hour 1 in both classes (room S2).
class AnularTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "POR", 2, {1, 1});
        for (const char* turma : {"7A", "7B"})
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {1, "G", turma, "POR", "Teo", 0, 1});
        ASSERT_NE(Arranca(), nullptr);
        Coloca("7A", "MAT", 1, 1, 2, "S1");
        Coloca("7A", "MAT", 3, 1, 1, "S1");
        Coloca("7A", "POR", 2, 1, 1, "S2");
        Coloca("7B", "POR", 2, 1, 1, "S2");
    }

    // What a hand edit can change, as text: every class, teacher and room cell (lessons with their
    // room and fixed mark, forbidden and preference marks) and every assignment's placed count.
    QStringList Estado() const {
        QStringList estado;
        const CSolucaoHorario* solucao = Tab()->GetSolucao();
        std::vector<const TemHorario*> horarios;
        for (const TurmaHorario* t : solucao->GetTurmas()) {
            horarios.push_back(t);
            for (const DiscAtrib* d : t->GetDiscAtribs())
                estado << d->GetDescricao() + QStringLiteral(" colocadas ") +
                              QString::number(d->GetColocadas());
        }
        horarios.insert(horarios.end(), solucao->GetProfessores().begin(), solucao->GetProfessores().end());
        horarios.insert(horarios.end(), solucao->GetSalas().begin(), solucao->GetSalas().end());
        for (const TemHorario* h : horarios)
            for (int dia = 1; dia <= 5; ++dia)
                for (int hora = 1; hora <= 6; ++hora) {
                    QString celula;
                    if (const AulaList* aulas = h->GetAulas(dia, hora))
                        for (const Aula* aula : *aulas) {
                            QString texto;
                            aula->GetTexto(texto);
                            celula += texto;
                            if (const auto* at = dynamic_cast<const AulaTurma*>(aula))
                                celula += (at->GetSala() ? QLatin1Char('@') + at->GetSala()->GetNome()
                                                         : QString()) +
                                          (at->IsFixa() ? QStringLiteral(" fixa") : QString());
                            celula += QLatin1Char(';');
                        }
                    if (h->IsProibida(dia, hora))
                        celula += QStringLiteral(" proibida");
                    if (h->GetEscolha(dia, hora))
                        celula += QStringLiteral(" escolha %1").arg(h->GetEscolha(dia, hora));
                    if (!celula.isEmpty())
                        estado << QStringLiteral("%1 %2/%3: %4")
                                      .arg(h->GetNome())
                                      .arg(dia)
                                      .arg(hora)
                                      .arg(celula);
                }
        return estado;
    }
};

// Each hand edit leaves one record; one Ctrl+Z gives back every cell of every timetable, and the
// documents, the save button and "&Gravar" are unchanged again.
TEST_F(AnularTest, EveryHandEditIsOneUndoStepThatLeavesNoFalseState) {
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    struct SEdicao {
        const char* nome;
        std::function<void()> faz;
    };
    const std::vector<SEdicao> edicoes{
        {"uma aula arrastada para uma celula livre",
         [&] {
             Seleciona(view, 2, 0, 0);
             ArrastaBloco(view, 2, 0, 3);
         }},
        {"um bloco de duas horas arrastado",
         [&] {
             Seleciona(view, 0, 0, 1);
             ArrastaBloco(view, 0, 0, 3);
         }},
        {"uma aula de grupo arrastada, nas duas turmas",
         [&] {
             Seleciona(view, 1, 0, 0);
             ArrastaBloco(view, 1, 0, 4);
         }},
        {"Delete sobre duas horas",
         [&] {
             Seleciona(view, 0, 0, 1);
             QTest::keyClick(view, Qt::Key_Delete);
         }},
        {"Apagar aulas (Ctrl+T)", [&] { QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier); }},
        {"Fixar Aula sobre duas horas",
         [&] {
             Seleciona(view, 0, 0, 1);
             view->OnCommand(32922);
         }},
        {"2ª escolha pintada em dois dias",
         [&] {
             view->OnCommand(32915);
             Arrasta(view, Centro(3, 2), {Centro(4, 3), Centro(4, 3)});
         }},
        {"hora proibida pintada em dois dias",
         [&] {
             view->OnCommand(32811);
             Arrasta(view, Centro(3, 2), {Centro(4, 3), Centro(4, 3)});
         }},
    };
    // The term as the file holds it, so that a timetable as it was is one the file holds.
    frame->OnCommand(ID_EPOCA_GRAVAR);
    for (const SEdicao& edicao : edicoes) {
        SCOPED_TRACE(edicao.nome);
        AbreTurma("7A");
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->ActiveChildFrame(), view->GetHoraFrame());
        const QStringList antes = Estado();
        const QByteArray ficheiros = Ficheiros();
        ASSERT_TRUE(frame->GetCmdHorario().empty());
        ASSERT_FALSE(doc->IsModified());
        edicao.faz();
        QCoreApplication::processEvents();
        ASSERT_NE(Estado(), antes);
        ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(Activo(frame, 32794));

        CtrlZ(view);
        EXPECT_EQ(Estado(), antes);
        EXPECT_TRUE(frame->GetCmdHorario().empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(Activo(frame, 32794));
        // The term's save then finds nothing to write: the file stays byte for byte as it was.
        frame->OnCommand(ID_EPOCA_GRAVAR);
        EXPECT_TRUE(Ficheiros() == ficheiros) << "Época > Gravar wrote after the undo";
        // 7B's window too, opened by the group's edits.
        for (QMdiSubWindow* janela : frame->GetMdiArea()->subWindowList()) {
            auto* filha = qobject_cast<COrvoChildFrame*>(janela);
            const COrvoDoc* outro = filha && filha->GetView() ? filha->GetView()->GetDocument() : nullptr;
            EXPECT_TRUE(outro && !outro->IsModified()) << janela->windowTitle().toStdString();
        }
    }
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QStringLiteral(" | ")).toStdString();
}

// Two moves: the first Ctrl+Z takes back the second move alone, and the window stays changed (the
// first move is still there, unsaved); the second Ctrl+Z leaves it as stored.
TEST_F(AnularTest, UndoingTheLaterOfTwoMovesKeepsTheWindowChanged) {
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    const QStringList inicio = Estado();
    Seleciona(view, 2, 0, 0);
    ArrastaBloco(view, 2, 0, 3);
    const QStringList depoisDaPrimeira = Estado();
    Seleciona(view, 0, 0, 1);
    ArrastaBloco(view, 0, 0, 3);
    ASSERT_EQ(frame->GetCmdHorario().size(), 2u);
    // A move is a record of the move's deletion and insertion, taken back together.
    const auto* movimento = dynamic_cast<const CCmdAccaoHorario*>(frame->GetCmdHorario().back().get());
    ASSERT_NE(movimento, nullptr);
    EXPECT_GE(movimento->GetRegistos().size(), 2u);

    CtrlZ(view);
    EXPECT_EQ(Estado(), depoisDaPrimeira);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Activo(frame, 32794));
    CtrlZ(view);
    EXPECT_EQ(Estado(), inicio);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Activo(frame, 32794));
    // Nothing is left to undo: a further Ctrl+Z changes nothing.
    CtrlZ(view);
    EXPECT_EQ(Estado(), inicio);
    SaveScreen(frame, QStringLiteral("anular_movimento"));
}

// A change that no undo takes back (a teacher's note, the legend shown) keeps the window changed
// through the undo of an earlier edit: closing it still asks, and only the save clears the mark.
TEST_F(AnularTest, AChangeWithoutUndoKeepsTheWindowChangedThroughAnUndo) {
    auto* professor = Janela(AbreDocente(1));
    ASSERT_NE(professor, nullptr);
    professor->SelectCell(3, 3);
    professor->OnCommand(32918);
    ASSERT_EQ(P(1)->GetEscolha(4, 4), 1);
    CInputDlg::SetExecutor([](QString& texto) {
        texto = QStringLiteral("Só de manhã");
        return true;
    });
    professor->OnCommand(32781);
    CInputDlg::SetExecutor(nullptr);
    CtrlZ(professor);
    EXPECT_EQ(P(1)->GetEscolha(4, 4), 0);
    EXPECT_EQ(P(1)->GetObservacoes(), QStringLiteral("Só de manhã"));
    EXPECT_TRUE(professor->GetHorarioDoc()->IsModified());
    EXPECT_TRUE(Activo(frame, 32794));
    QTest::keyClick(professor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(professor->GetHorarioDoc()->IsModified());

    // The legend shown after a move: the undo of the move leaves the class window changed.
    auto* turma = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(turma, nullptr);
    Seleciona(turma, 2, 0, 0);
    ArrastaBloco(turma, 2, 0, 3);
    turma->OnCommand(32782);
    ASSERT_TRUE(turma->IsLegendaVisivel());
    CtrlZ(turma);
    EXPECT_TRUE(turma->GetHorarioDoc()->IsModified());
    EXPECT_TRUE(Activo(frame, 32794));
}

} // namespace
