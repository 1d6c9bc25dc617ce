// The list panes' sort and Enter, and the preference copy command with a stand-in dialog.
#include "TimetableFixture.h"

#include "db/ADORecordset.h"
#include "panes/ListDockPane.h"
#include "store/OrvoCursorDiscTurma.h"
#include "timetable/OvWndHorTurma.h"

#include <QTreeWidget>

namespace {

// A pane of given rows; FillList shows the row values' texts in their order.
class PaneDeTeste : public CListDockPane {
public:
    // m_Ordem starts as the identity, 0 to n-1, so before any sort the rows show in the order
    // given. Both it and m_Textos must be filled before FillList reads them.
    explicit PaneDeTeste(const QStringList& textos)
        : CListDockPane(QStringLiteral("Teste"), nullptr), m_Textos(textos) {
        GetList()->setHeaderLabels({QStringLiteral("Texto"), QStringLiteral("Numero")});
        for (int i = 0; i < textos.size(); ++i)
            m_Ordem.push_back(i);
        // Inside this constructor the virtual call already reaches this class's own FillList,
        // which the base constructor could not have done.
        FillList();
    }
    // Rebuilds the rows from m_Ordem, which maps a shown position to an index in m_Textos; the
    // texts themselves never move. With texts 10, 9, 100, 9 and order 1, 3, 0, 2 the list shows 9,
    // 9, 10, 100.
    void FillList() override {
        DeleteAllRows();
        for (int i : m_Ordem) {
            // Constructing the item with the list as parent appends it as the last row and gives
            // the list its ownership.
            auto* item = new QTreeWidgetItem(GetList());
            item->setText(0, m_Textos[i]);
            // Both columns carry the same text, so a different result between them can come only
            // from the column type.
            item->setText(1, m_Textos[i]);
        }
    }
    // Reads the texts back from the widget, so the checks see what is shown and not just the order
    // kept in m_Ordem.
    QStringList Mostrados() const {
        QStringList r;
        for (int i = 0; i < GetList()->topLevelItemCount(); ++i)
            r << GetList()->topLevelItem(i)->text(0);
        return r;
    }

private:
    QStringList m_Textos;
};

TEST(ListDockPane, SortsNumbersAsNumbersAndTextsAsTextsStably) {
    PaneDeTeste pane({QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("9")});
    pane.SetColumnTypes({CListDockPane::TipoTexto, CListDockPane::TipoNumero});
    pane.OnHeadingClicked(1);
    EXPECT_EQ(pane.Mostrados(), (QStringList{"9", "9", "10", "100"}));
    // The two 9s have indexes 1 and 3, and keeping 1 first shows that the sort is stable; the
    // texts alone could not tell them apart.
    EXPECT_EQ(pane.GetOrdem(), (std::vector<int>{1, 3, 0, 2}));
    // A second click on the same heading turns the direction round. Equal rows still keep their
    // order, 1 before 3, so simply reversing the ascending result, which gives 2, 0, 3, 1, would
    // fail here.
    pane.OnHeadingClicked(1);
    EXPECT_FALSE(pane.IsAscendente());
    EXPECT_EQ(pane.Mostrados(), (QStringList{"100", "10", "9", "9"}));
    EXPECT_EQ(pane.GetOrdem(), (std::vector<int>{2, 0, 1, 3}));
    pane.OnHeadingClicked(1);
    EXPECT_TRUE(pane.IsAscendente());
    // As text the comparison goes character by character, so 100 comes before 9, unlike in the
    // numeric column.
    pane.OnHeadingClicked(0);
    EXPECT_EQ(pane.Mostrados(), (QStringList{"10", "100", "9", "9"}));
    // Only columns 0 and 1 were given a type; an index beyond them answers as text.
    EXPECT_EQ(pane.GetColumnType(5), CListDockPane::TipoTexto);
}

TEST_F(TimetableTest, EnterInThePaneInsertsNothing) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CListDockPane* pane = view->GetHoraFrame()->GetPane();
    // A current row and the focus give Enter something to act on, so the checks below do not pass
    // merely for want of a selection.
    pane->GetList()->setCurrentItem(pane->GetList()->topLevelItem(0));
    pane->GetList()->setFocus();
    QTest::keyClick(pane->GetList(), Qt::Key_Return);
    EXPECT_FALSE(view->IsModoInserir());
    EXPECT_FALSE(T("7A")->HasAulas());
    EXPECT_TRUE(frame->GetCmdHorario().empty());
}

// A named division whose weekly hours change is inserted again under its name: the class window
// lists it by that name beside its sister division, and so does the database.
TEST_F(TimetableTest, ADivisionKeepsItsNameThroughAChangeOfHours) {
    // Clears the POR rows already in the three tables, so that the two divisions inserted next are
    // the only ones.
    Exec("DELETE FROM AtribuicaoDocentes WHERE Disciplina='POR'");
    Exec("DELETE FROM DuracaoAulas WHERE Disciplina='POR'");
    Exec("DELETE FROM AtribuicaoDisciplinas WHERE Disciplina='POR'");
    for (int divisao : {1, 2}) {
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao NomeTurno",
              {1, "7A", "POR", "Teo", divisao, 1, 12, 1, 0, QStringLiteral("T%1").arg(divisao)});
        Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
              {1, "7A", "POR", "Teo", divisao, 1, 1});
    }
    ASSERT_NE(Arranca(), nullptr);
    {
        OrvoCursorDiscTurma cursor(Tab(), T("7A"));
        cursor.MoveFirst();
        // Walks to division 1 of POR. The assertion on MoveNext ends the test if the rows run out,
        // so the loop cannot spin for ever.
        while (cursor.GetActual() && !(cursor.GetActual()->GetSiglaDisciplina() == QLatin1String("POR") &&
                                       cursor.GetActual()->GetNumDivisao() == 1))
            ASSERT_TRUE(cursor.MoveNext());
        guiao->resposta = IDYES;
        ASSERT_TRUE(cursor.Altera(QStringLiteral("POR"), 1, LessonType(1), 2, 2, 12, QString(), false));
    }
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    QTreeWidget* lista = view->GetHoraFrame()->GetPane()->GetList();
    QStringList itens;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        itens << lista->topLevelItem(i)->text(0);
    EXPECT_TRUE(itens.contains(QStringLiteral("POR - T1 (T)"))) << itens.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(itens.contains(QStringLiteral("POR - T2 (T)"))) << itens.join(QLatin1Char('|')).toStdString();
    // A label with the bare number 1 would mean that the division had lost its name T1.
    EXPECT_FALSE(itens.contains(QStringLiteral("POR - 1 (T)")));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("divisao_com_nome"));
    // A second connection reads what was really written to the file, independently of the
    // program's own objects.
    CADODatabase leitura;
    leitura.Open(path);
    CADORecordset rs(&leitura);
    rs.Open(QStringLiteral("SELECT NomeTurno, HorasMax FROM AtribuicaoDisciplinas WHERE Disciplina='POR' AND "
                           "NumDivisao=1"));
    QVariant nome, horas;
    rs.GetFieldValueByIndex(0, nome);
    rs.GetFieldValueByIndex(1, horas);
    EXPECT_EQ(nome.toString(), QStringLiteral("T1"));
    EXPECT_EQ(horas.toDouble(), 2.0);
}

TEST_F(TimetableTest, ThePreferenceCopyCountsEachTargetOnceAndCopiesThroughTheStore) {
    ASSERT_NE(Arranca(), nullptr);
    EXPECT_TRUE(Activo(frame, 32993));
    SalaHorario* origem = S("S1");
    // Gives the source one forbidden hour, a mark whose arrival in S2 can then be checked.
    Tab()->MarcaProibicao(1, 1, origem);
    int chamadas = 0;
    // The source chosen again as a target, a target twice and one of another kind are dropped.
    frame->SetDlgCopiaPreferencias([&](int comando, QList<TemHorario*>& lista) {
        ++chamadas;
        EXPECT_EQ(comando, 32993);
        lista << origem << S("S2") << origem << S("S2") << T("7A");
        return true;
    });
    // The first run answers no, to show that the question comes before anything is copied; the
    // second answers yes.
    guiao->resposta = IDNO;
    frame->OnCommand(32993);
    EXPECT_EQ(chamadas, 1);
    // The dialog hands over five entries: S1 twice, S2 twice and 7A. Without the source, the
    // repeat and the class only S2 is left, hence the count of 1.
    ASSERT_EQ(guiao->perguntas,
              QStringList{QStringLiteral("Vai apagar as preferências de 1 sala(s).\nDeseja Continuar ?")});
    EXPECT_EQ(guiao->botoes.back(), MB_YESNO);
    EXPECT_FALSE(S("S2")->IsProibida(1, 1));
    guiao->resposta = IDYES;
    frame->OnCommand(32993);
    EXPECT_TRUE(S("S2")->IsProibida(1, 1));
    EXPECT_TRUE(origem->IsProibida(1, 1));
    EXPECT_FALSE(T("7A")->IsProibida(1, 1));
    // Two rows are expected, one for the source S1 and one for S2.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM ProibicaoSalas WHERE Dia=1 AND Hora=1 AND TipoHora=0"), 2);
    // The function refers to locals of this test, so the frame must not keep it after they are
    // gone.
    frame->SetDlgCopiaPreferencias(nullptr);
}

} // namespace
