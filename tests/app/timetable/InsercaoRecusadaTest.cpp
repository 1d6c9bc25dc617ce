// A lesson placed by mouse over another in a class window of the demo school, the lesson in the
// way deleted ("Sim"), then a later question refused: the window shows the timetable as it was,
// nothing is marked (no window asks to be saved, no undo step is left) and "Época > Gravar"
// writes nothing.
#include "TimetableFixture.h"

#include "framework/OrvoChildFrame.h"
#include "model/GrupoDisc.h"
#include "panes/ListDockPane.h"
#include "store/LinhasTabela.h"
#include "timetable/OvWndHorTurma.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

namespace {

// 12A's PORT has one lesson to place (its Monday lesson at hour 6 taken out of the file); its ING,
// of the group with 12B, is on Monday. PORT goes over ING: "Sim" to delete it, the group question
// answered as the parameter says, "Não" to the same subject in the day.
class InsercaoRecusadaJanelaTest : public TimetableTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        ASSERT_NE(ArrancaEscolaDemo([](CADODatabase& base) {
                      base.Execute(QStringLiteral("DELETE FROM Aulas WHERE NumEpoca=1 AND Turma='12A' AND "
                                                  "Disciplina='PORT' AND Dia=1 AND Hora=6"),
                                   QVariantList());
                  }),
                  nullptr);
        Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoTurmaAulasSobrepostas, 10);
        Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDiscAulasMesmaDisc, 10);
        antes = Tudo(Tab()->GetDatabase());
    }
    // The Monday hour of 12A's ING.
    int HoraIng() const {
        return Numero("SELECT MIN(Hora) FROM Aulas WHERE NumEpoca=1 AND Turma='12A' AND Disciplina='ING' AND "
                      "Dia=1");
    }
    // The open windows that would ask to be saved.
    QStringList Marcadas() const {
        QStringList marcadas;
        for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList()) {
            auto* filho = qobject_cast<COrvoChildFrame*>(w);
            auto* view = filho ? qobject_cast<COvWndHor*>(filho->GetView()) : nullptr;
            if (view && view->GetHorarioDoc()->IsModified())
                marcadas << view->GetHorarioDoc()->GetTitle();
        }
        return marcadas;
    }

    QStringList antes;
};

TEST_P(InsercaoRecusadaJanelaTest, AJanelaFicaComoOFicheiroENadaEGravado) {
    const int hora = HoraIng();
    ASSERT_GT(hora, 0);
    DiscAtrib* port = D("12A", "PORT");
    DiscAtrib* ing = D("12A", "ING");
    ASSERT_NE(port, nullptr);
    ASSERT_NE(ing, nullptr);
    ASSERT_NE(Tab()->GetGrupoDisc(ing), nullptr);
    ASSERT_EQ(port->GetTemposPorColocar(), 1);
    const int ingPorColocar = ing->GetTemposPorColocar();

    auto* view = Janela<COvWndHorTurma>(AbreTurma("12A"));
    ASSERT_NE(view, nullptr);
    CListDockPane* pane = view->GetHoraFrame()->GetPane();
    int linhaPort = -1;
    for (int i = 0; i < pane->GetList()->topLevelItemCount(); ++i)
        if (pane->GetRowText(i) == port->GetDescricao())
            linhaPort = i;
    ASSERT_GE(linhaPort, 0);
    pane->SetSelectedRow(linhaPort);
    view->OnCommand(112);
    guiao->perguntas.clear();
    guiao->respostas = {IDYES, GetParam(), IDNO};
    const QPoint celula = Centro(0, view->GetLinhaDaHora(hora));
    Prime(view, celula);
    Larga(view, celula);
    QCoreApplication::processEvents();

    ASSERT_EQ(guiao->perguntas.size(), 3) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(guiao->perguntas[0], QStringLiteral("Apagar aula(s) já inserida(s) ?"));
    EXPECT_TRUE(guiao->perguntas[1].endsWith(QStringLiteral("Quer continuar com o grupo ?")));
    EXPECT_EQ(guiao->perguntas[2],
              QStringLiteral("Já existe aulas da mesma disciplina neste dia.\nQuer continuar ?"));
    SaveScreen(frame, QStringLiteral("InsercaoRecusada") + (GetParam() == IDYES ? "ComOGrupo" : "Sozinha"));

    // ING is back, in its group, in both classes; PORT still has its lesson to place.
    ASSERT_EQ(Count(T("12A"), 1, hora), 1);
    EXPECT_EQ(T("12A")->GetAulas(1, hora)->front()->GetDiscAtrib(), ing);
    EXPECT_NE(Tab()->GetGrupoDisc(ing), nullptr);
    EXPECT_EQ(ing->GetTemposPorColocar(), ingPorColocar);
    EXPECT_EQ(port->GetTemposPorColocar(), 1);
    EXPECT_EQ(Marcadas(), QStringList());
    EXPECT_TRUE(frame->GetCmdHorario().empty());

    // The window closes without a question, and the term's save writes nothing.
    guiao->perguntas.clear();
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_EQ(guiao->perguntas, QStringList());
    frame->OnCommand(ID_EPOCA_GRAVAR);
    QCoreApplication::processEvents();
    EXPECT_EQ(Diferencas(antes, Tudo(Tab()->GetDatabase())), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Grupo, InsercaoRecusadaJanelaTest, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return std::string(info.param == IDYES ? "Sim" : "Nao"); });

} // namespace
