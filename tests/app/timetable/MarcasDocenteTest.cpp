// The window of a teacher tied to the term only by a service: what the term stores for him shows
// and survives a save of the window.
#include "TimetableFixture.h"

#include "timetable/OvWndHorProfessor.h"

namespace {

TEST_F(TimetableTest, TheWindowOfATeacherWithOnlyAServiceShowsAndKeepsHisStoredRows) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {3, "CD", "Carla Dias", "C", 22.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 2.0});
    for (int h : {3, 4})
        Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 4, h, 0});
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
          {1, 3, "Nota teste", 3, 4, 2.0, 1});
    const char* nota =
        "SELECT Comentario || '|' || Px || '|' || Py || '|' || Impressao FROM ObservacoesDocente "
        "WHERE NumDoc=3";
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorProfessor>(AbreDocente(3));
    ASSERT_NE(view, nullptr);
    for (int linha : {2, 3})
        EXPECT_EQ(view->GetCelula(3, linha)->GetEstado(), TFieldHora::Proibida) << linha;
    EXPECT_EQ(P(3)->GetObservacoes(), QStringLiteral("Nota teste"));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_teacher_with_only_a_service"));

    // A second choice on Monday's first hour, saved with Ctrl+S: his rows stay, the new one joins.
    ASSERT_TRUE(Tab()->MarcaEscolha(1, 1, 2, P(3)));
    view->GetHorarioDoc()->SetModifiedFlag(true);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT group_concat(Dia || '.' || Hora || '=' || TipoHora, ' ') FROM (SELECT * FROM "
                     "ProibicaoDocentes WHERE NumDoc=3 ORDER BY Dia, Hora)")
                  .toString(),
              QStringLiteral("1.1=2 4.3=0 4.4=0"));
    EXPECT_EQ(Scalar(nota).toString(), QStringLiteral("Nota teste|3|4|1"));
}

} // namespace
