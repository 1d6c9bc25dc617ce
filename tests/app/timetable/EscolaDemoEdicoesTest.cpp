// The everyday hand edits on the demo school's placed timetable, through the windows: a lesson
// placed over another class's lesson of its teacher ("Apagar"), two lessons of a class swapped
// in their room, "Fecha tudo" answered Yes and No. The database afterwards holds no teacher in
// two classes at once, every lesson that had a room keeps it, and nothing edited is lost
// without a question.
#include "TimetableFixture.h"

#include "framework/DlgPrfOc.h"
#include "model/LessonType.h"
#include "panes/ListDockPane.h"
#include "timetable/OvWndHorTurma.h"

#include <map>
#include <tuple>

namespace {

class EscolaDemoTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        ASSERT_NE(ArrancaEscolaDemo(), nullptr);
        // The overlap of a teacher's lessons is what the edits check.
        Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 10);
    }

    // One row of the query's result, as texts.
    QStringList Consulta(const char* sql) const {
        CADORecordset rs(Tab()->GetDatabase());
        rs.Open(QString::fromUtf8(sql), QVariantList());
        QStringList valores;
        if (rs.IsEof())
            return valores;
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            QVariant v;
            rs.GetFieldValueByIndex(i, v);
            valores << v.toString();
        }
        return valores;
    }
    // The stored room of every lesson hour: (class, day, hour, subject) -> room.
    using Chave = std::tuple<QString, int, int, QString>;
    std::map<Chave, QString> Salas() const {
        std::map<Chave, QString> salas;
        CADORecordset rs(Tab()->GetDatabase());
        rs.Open(QStringLiteral("SELECT Turma, Dia, Hora, Disciplina, Sala FROM Aulas WHERE NumEpoca=?"),
                {Tab()->GetEpoca()->GetNumEpoca()});
        for (; !rs.IsEof(); rs.MoveNext()) {
            QVariant t, d, h, s, sala;
            rs.GetFieldValueByIndex(0, t);
            rs.GetFieldValueByIndex(1, d);
            rs.GetFieldValueByIndex(2, h);
            rs.GetFieldValueByIndex(3, s);
            rs.GetFieldValueByIndex(4, sala);
            salas[{t.toString(), d.toInt(), h.toInt(), s.toString()}] = sala.toString();
        }
        return salas;
    }
    // Pairs of stored lessons of different classes that one teacher gives at one hour, leaving
    // out the subject groups (taught together on purpose).
    int Sobreposicoes() const {
        return Numero(
            "SELECT COUNT(*) FROM Aulas a JOIN Aulas b ON a.NumEpoca=b.NumEpoca AND a.Dia=b.Dia AND "
            "a.Hora=b.Hora AND a.Turma<b.Turma "
            "JOIN AtribuicaoDocentes pa ON pa.NumEpoca=a.NumEpoca AND pa.Turma=a.Turma AND "
            "pa.Disciplina=a.Disciplina AND pa.TipoAula=a.TipoAula AND pa.Turno=a.NumTurno "
            "JOIN AtribuicaoDocentes pb ON pb.NumEpoca=b.NumEpoca AND pb.Turma=b.Turma AND "
            "pb.Disciplina=b.Disciplina AND pb.TipoAula=b.TipoAula AND pb.Turno=b.NumTurno "
            "WHERE pa.NumDoc=pb.NumDoc AND NOT EXISTS (SELECT 1 FROM AgrupamentoDisciplinas g JOIN "
            "AgrupamentoDisciplinas h ON g.NumEpoca=h.NumEpoca AND g.NomeGrupo=h.NomeGrupo WHERE "
            "g.NumEpoca=a.NumEpoca AND g.Turma=a.Turma AND g.Disciplina=a.Disciplina AND h.Turma=b.Turma "
            "AND h.Disciplina=b.Disciplina)");
    }
    // Selects a cell of the class window by day and hour numbers.
    static void Seleciona(COvWndHorTurma* view, int dia, int hora) {
        view->SelectCell(dia - 1, view->GetLinhaDaHora(hora));
    }
};

TEST_F(EscolaDemoTest, HandEditsKeepRoomsLeaveNoOverlapAndAskBeforeLosingAnything) {
    const int antes = Sobreposicoes();
    EXPECT_EQ(antes, 0);
    std::map<Chave, QString> salas = Salas();

    // The teacher of class A at (diaA, horaA) teaches class B too; B is free then, and its lesson of
    // that teacher at (diaB, horaB) is a lone hour.
    const QStringList caso = Consulta(
        "SELECT a.Turma, a.Dia, a.Hora, b.Turma, b.Disciplina, b.TipoAula, b.NumTurno, b.Dia, b.Hora "
        "FROM Aulas a JOIN AtribuicaoDocentes pa ON pa.NumEpoca=a.NumEpoca AND pa.Turma=a.Turma AND "
        "pa.Disciplina=a.Disciplina AND pa.TipoAula=a.TipoAula AND pa.Turno=a.NumTurno "
        "JOIN AtribuicaoDocentes pb ON pb.NumEpoca=pa.NumEpoca AND pb.NumDoc=pa.NumDoc AND "
        "pb.Turma<>pa.Turma "
        "JOIN Aulas b ON b.NumEpoca=pb.NumEpoca AND b.Turma=pb.Turma AND b.Disciplina=pb.Disciplina AND "
        "b.TipoAula=pb.TipoAula AND b.NumTurno=pb.Turno "
        "WHERE a.NumEpoca=1 AND NOT EXISTS (SELECT 1 FROM Aulas c WHERE c.NumEpoca=1 AND c.Turma=b.Turma "
        "AND c.Dia=a.Dia AND c.Hora IN (a.Hora, a.Hora+1)) "
        "AND NOT EXISTS (SELECT 1 FROM Aulas e WHERE e.NumEpoca=1 AND e.Turma=b.Turma AND "
        "e.Disciplina=b.Disciplina AND e.Dia=b.Dia AND e.Hora IN (b.Hora-1, b.Hora+1)) "
        "AND NOT EXISTS (SELECT 1 FROM AgrupamentoDisciplinas g WHERE g.NumEpoca=1 AND "
        "((g.Turma=a.Turma AND g.Disciplina=a.Disciplina) OR (g.Turma=b.Turma AND "
        "g.Disciplina=b.Disciplina))) "
        "ORDER BY a.Turma, a.Dia, a.Hora LIMIT 1");
    ASSERT_EQ(caso.size(), 9);
    const QString turmaA = caso[0], turmaB = caso[3];
    const int diaA = caso[1].toInt(), horaA = caso[2].toInt(), diaB = caso[7].toInt(),
              horaB = caso[8].toInt();
    TurmaHorario* b = Tab()->GetTurmaHorario(turmaB);
    DiscAtrib* disc = b->FindDiscNum(caso[4], LessonType::FromSigla(caso[5]), caso[6].toInt());
    ASSERT_NE(disc, nullptr);

    auto* view = Janela<COvWndHorTurma>(qobject_cast<CHorarioDoc*>(frame->ShowHorarioTurma(b, true)));
    ASSERT_NE(view, nullptr);
    // The lesson at (diaB, horaB) comes off and goes where the teacher is in class A.
    Seleciona(view, diaB, horaB);
    view->OnCommand(32776);
    ASSERT_FALSE(b->IsOcupada(diaB, horaB));
    CListDockPane* pane = view->GetHoraFrame()->GetPane();
    int linha = -1;
    for (int i = 0; i < pane->GetList()->topLevelItemCount(); ++i)
        if (pane->GetRowText(i) == disc->GetDescricao())
            linha = i;
    ASSERT_GE(linha, 0);
    guiao->sobreposicao = TDlgPrfOc::Apagar;
    pane->SetSelectedRow(linha);
    Seleciona(view, diaA, horaA);
    view->OnCommand(32778);
    ASSERT_FALSE(guiao->sobreposicoes.empty());
    ASSERT_TRUE(b->IsOcupada(diaA, horaA));
    ASSERT_FALSE(Tab()->GetTurmaHorario(turmaA)->IsOcupada(diaA, horaA));

    // "Fecha tudo", Yes to every question: both classes asked about and saved.
    guiao->perguntas.clear();
    guiao->resposta = IDYES;
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_GE(guiao->perguntas.size(), 2) << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    EXPECT_EQ(Sobreposicoes(), 0);
    EXPECT_FALSE(guiao->erros.contains(
        QStringLiteral("Existem salas que foram retiradas do horário porque já se encontram ocupadas.")));

    // Every lesson still stored keeps the room it had.
    const std::map<Chave, QString> depois = Salas();
    int mantidas = 0;
    for (const auto& [chave, sala] : salas) {
        const auto it = depois.find(chave);
        if (it == depois.end())
            continue;
        EXPECT_EQ(it->second, sala) << std::get<0>(chave).toStdString() << " " << std::get<1>(chave) << " "
                                    << std::get<2>(chave);
        ++mantidas;
    }
    EXPECT_GE(mantidas, static_cast<int>(salas.size()) - 3);

    // Two lone lessons of another class in one room on one day swap hours and keep the room.
    const QStringList troca = Consulta(
        "SELECT x.Turma, x.Dia, x.Hora, x.Disciplina, y.Hora, y.Disciplina, x.Sala FROM Aulas x JOIN Aulas y "
        "ON y.NumEpoca=x.NumEpoca AND y.Turma=x.Turma AND y.Dia=x.Dia AND y.Sala=x.Sala AND y.Hora>x.Hora "
        "AND y.Disciplina<>x.Disciplina WHERE x.NumEpoca=1 AND x.Sala<>'' AND x.TipoAula='Teo' AND "
        "y.TipoAula='Teo' AND x.NumTurno=0 AND y.NumTurno=0 AND NOT EXISTS (SELECT 1 FROM Aulas e WHERE "
        "e.NumEpoca=1 AND e.Turma=x.Turma AND e.Dia=x.Dia AND ((e.Disciplina=x.Disciplina AND e.Hora IN "
        "(x.Hora-1, x.Hora+1)) OR (e.Disciplina=y.Disciplina AND e.Hora IN (y.Hora-1, y.Hora+1)) OR "
        "(e.Hora IN (x.Hora, y.Hora) AND e.Disciplina NOT IN (x.Disciplina, y.Disciplina)))) "
        "AND NOT EXISTS (SELECT 1 FROM AgrupamentoDisciplinas g WHERE g.NumEpoca=1 AND g.Turma=x.Turma) "
        "ORDER BY x.Turma LIMIT 1");
    ASSERT_EQ(troca.size(), 7);
    TurmaHorario* c = Tab()->GetTurmaHorario(troca[0]);
    const int dc = troca[1].toInt(), hx = troca[2].toInt(), hy = troca[4].toInt();
    auto* vc = Janela<COvWndHorTurma>(qobject_cast<CHorarioDoc*>(frame->ShowHorarioTurma(c, true)));
    ASSERT_NE(vc, nullptr);
    CHorarioDoc* docC = vc->GetHorarioDoc();
    ASSERT_TRUE(Tab()->ApagaAulas(docC, c, dc, hx, 1, false, true));
    ASSERT_TRUE(Tab()->ApagaAulas(docC, c, dc, hy, 1, false, true));
    SalaHorario* sala = Tab()->GetSalaHorario(troca[6]);
    Tab()->PreencheHoras(c, c->FindDiscNum(troca[5], LessonType(1), 0), sala, dc, hx, 1);
    Tab()->PreencheHoras(c, c->FindDiscNum(troca[3], LessonType(1), 0), sala, dc, hy, 1);
    docC->SetModifiedFlag(true);
    guiao->erros.clear();
    QTest::keyClick(vc, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QStringLiteral(" | ")).toStdString();
    const std::map<Chave, QString> trocadas = Salas();
    EXPECT_EQ(trocadas.at({troca[0], dc, hx, troca[5]}), troca[6]);
    EXPECT_EQ(trocadas.at({troca[0], dc, hy, troca[3]}), troca[6]);

    // Another edit, then "Fecha tudo" answered No: the saved state comes back, nothing asked twice.
    Seleciona(vc, dc, hx);
    vc->OnCommand(32776);
    ASSERT_FALSE(c->IsOcupada(dc, hx));
    guiao->perguntas.clear();
    guiao->resposta = IDNO;
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_EQ(guiao->perguntas.size(), 1);
    EXPECT_TRUE(c->IsOcupada(dc, hx));
    EXPECT_EQ(Salas(), trocadas);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(Sobreposicoes(), 0);
}

} // namespace
