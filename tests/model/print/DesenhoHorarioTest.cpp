/*
 * Records whole timetable pages and checks where their cells, blocks and texts land. Pages measure
 * 4800 x 6800 dots, and the last argument of DrawHorario chooses between lessons (false) and
 * preferences (true). A test first places lessons or prohibitions, then draws, and reads
 * GetPrintLayout only after that. Blocks are recognised by their fill colour, which is why the
 * fixture gives lessons and empty slots different colours.
 */
#include "../SaidasFixture.h"
#include "SuperficieGravacao.h"

#include "model/DiscTurmas.h"
#include "model/Epoca.h"

namespace {

using Op = SuperficieGravacao::Op;

// A school of 5 days and 9 hours, hour 4 a break that the pages hide.
class Desenho : public SaidasTeste {
protected:
    // Without hour 4 the page has 8 rows for 9 hours, and hours 3 and 5 become neighbours.
    Desenho() : escola(5, 9) {
        PreparaEpoca(escola.epoca, 5, 9);
        escola.epoca.SetHoraMarcada(4, false);
        escola.epoca.SetCorAulas(MakeOrvoColor(255, 255, 200));
        escola.epoca.SetCorTemposVazios(MakeOrvoColor(240, 240, 240));
        turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano"));
        sala = escola.AddSala(QStringLiteral("S1"));
        mat = escola.AddDisc(turma, QStringLiteral("MAT"));
    }

    // The brush must have been set explicitly as well as match the colour, so a rectangle drawn
    // with the default brush does not count, whatever colour its state holds.
    static bool IsRect(const Op& op, OrvoColor cor) {
        return op.tipo == SuperficieGravacao::OpRect && !op.estado.pincelOmissao && op.estado.pincel == cor;
    }

    Escola escola;
    TurmaHorario* turma = nullptr;
    SalaHorario* sala = nullptr;
    DiscAtrib* mat = nullptr;
};

TEST_F(Desenho, JointSubjectPageGeometry) {
    DiscTurmas conjunta(escola.solucao.get(), escola.GetDisciplina(QStringLiteral("MAT")), LessonType(1), 0,
                        20, 0.0, 0, false, nullptr, QString());
    // The joint subject is built directly, not through the school's helpers, and is given the same
    // 5 x 9 grid and break hour by hand.
    conjunta.SetDimensao(5, 9);
    conjunta.SetIntervalo(4);
    SuperficieGravacao dc;
    conjunta.DrawHorario(dc, QSize(4800, 6800), false);
    // The sizes are 4800 / 7 = 685 and 6800 / 11 = 618, rounded down. A margin of half a column,
    // 342, and the hour column put the grid's left at 1027; half a row, 309, and the day headers
    // put its top at 927. Five columns then end at 1027 + 5 * 685 = 4452 and eight rows at 927 + 8
    // * 618 = 5871.
    EXPECT_EQ(conjunta.GetPrintLayout(0), 685);
    EXPECT_EQ(conjunta.GetPrintLayout(1), 618);
    EXPECT_EQ(conjunta.GetPrintLayout(2), 1027);
    EXPECT_EQ(conjunta.GetPrintLayout(3), 927);
    // Day headers from y 309 to 927, the first from x 1027, the fifth ending at 4452.
    const Op* segunda = dc.PrimeiroTexto(QStringLiteral("Segunda"));
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->r, (RectDesenho{1027, 309, 1712, 927}));
    EXPECT_EQ(dc.PrimeiroTexto(QStringLiteral("Sexta"))->r, (RectDesenho{3767, 309, 4452, 927}));
    // The hour column from x 342 to 1027, the grid from y 927 to 5871 in 8 rows.
    EXPECT_EQ(dc.Conta([](const Op& op) {
        return op.tipo == SuperficieGravacao::OpLinha && op.r == RectDesenho{342, 927, 342, 5871};
    }),
              1);
    EXPECT_EQ(dc.Conta([](const Op& op) {
        return op.tipo == SuperficieGravacao::OpLinha && op.r == RectDesenho{4452, 927, 4452, 5871};
    }),
              1);
    EXPECT_EQ(dc.PrimeiroTexto(QStringLiteral("08:30"))->r, (RectDesenho{342, 927, 1027, 1545}));
    EXPECT_EQ(dc.PrimeiroTexto(escola.epoca.GetNomeHora(4)), nullptr) << "the break has no row";
    // One rectangle per shown hour starts at the left margin, so a row for the break would make 9.
    EXPECT_EQ(
        dc.Conta([](const Op& op) { return op.tipo == SuperficieGravacao::OpRect && op.r.left == 342; }), 8);
    // The footer box from x 342 to 4458, starting at y 6491, drawn without clipping.
    const Op* rodape = dc.PrimeiroTexto(QStringLiteral("Horário elaborado em 5/3/2024, às 14:30. "));
    // The footer keeps half a column free on both sides, 4800 - 342 = 4458, and starts half a row
    // above the page's end, 6800 - 309 = 6491.
    ASSERT_NE(rodape, nullptr);
    EXPECT_EQ(rodape->r.left, 342);
    EXPECT_EQ(rodape->r.right, 4458);
    EXPECT_EQ(rodape->r.top, 6491);
    EXPECT_FALSE(rodape->cortar);
    EXPECT_EQ(rodape->estado.fonte, QStringLiteral("Arial"));
}

TEST_F(Desenho, LessonsOnBothSidesOfAHiddenBreakFormOneBlock) {
    escola.Coloca(mat, 1, 3, 1, sala);
    escola.Coloca(mat, 1, 5, 1, sala);
    // Called once the lessons are placed and before the page is drawn.
    escola.solucao->MarcaHorasInactivas();
    SuperficieGravacao dc;
    turma->DrawHorario(dc, QSize(4800, 6800), false);
    const int rowH = turma->GetPrintLayout(1);
    const int x = turma->GetPrintLayout(2);
    const OrvoColor aulas = escola.epoca.GetCorAulas();
    std::vector<RectDesenho> blocos;
    for (const Op& op : dc.ops)
        if (IsRect(op, aulas))
            blocos.push_back(op.r);
    // Hours 3 and 5 must merge into one rectangle two rows high with the subject written once; two
    // rectangles would mean that the hidden hour still splits the lesson.
    ASSERT_EQ(blocos.size(), 1u);
    EXPECT_EQ(blocos[0].left, x);
    EXPECT_EQ(blocos[0].Height(), 2 * rowH);
    EXPECT_EQ(dc.Textos().count(QStringLiteral("MAT (T)")), 1);
}

TEST_F(Desenho, ProhibitedCellsInPreferencesModeFormOneBlockWithoutLegend) {
    escola.epoca.SetLegenda_Turmas(1);
    escola.epoca.SetLeg_Turmas_Sigla_Disciplina(1);
    // A placed lesson and an enabled legend make their absence from the preferences page a result
    // of the mode, not of missing data.
    escola.Coloca(mat, 2, 1, 1, sala);
    for (int h : {5, 6, 7})
        turma->SetProibicao(3, h);
    escola.solucao->MarcaHorasInactivas();
    SuperficieGravacao preferencias;
    turma->DrawHorario(preferencias, QSize(4800, 6800), true);
    const int rowH = turma->GetPrintLayout(1);
    EXPECT_EQ(preferencias.Textos().count(QStringLiteral("Proibição")), 1);
    const Op* proibicao = preferencias.PrimeiroTexto(QStringLiteral("Proibição"));
    ASSERT_NE(proibicao, nullptr);
    std::vector<RectDesenho> blocos;
    for (const Op& op : preferencias.ops)
        if (IsRect(op, escola.epoca.GetCorAulas()))
            blocos.push_back(op.r);
    ASSERT_EQ(blocos.size(), 1u) << "only the prohibitions are blocks in preferences mode";
    // Hours 5, 6 and 7 follow each other, so they share one block of three rows and one label.
    EXPECT_EQ(blocos[0].Height(), 3 * rowH);
    EXPECT_FALSE(preferencias.Textos().contains(QStringLiteral("MAT (T)")));
    EXPECT_TRUE(preferencias.Textos().contains(QStringLiteral("Horário elaborado em 5/3/2024, às 14:30. ")));
    // In lesson mode the class legend is drawn at its position.
    SuperficieGravacao aulas;
    turma->DrawHorario(aulas, QSize(4800, 6800), false);
    EXPECT_EQ(aulas.Textos().count(QStringLiteral("MAT (T)")), 2) << "the lesson and its legend line";
}

TEST_F(Desenho, PrintingLeavesTheChangedFlagAlone) {
    // Both values are tried because a print that set or cleared the flag would still pass for one
    // of them.
    for (bool alterado : {true, false}) {
        turma->SetAlterado(alterado);
        SuperficieGravacao dc;
        turma->DrawHorario(dc, QSize(4800, 6800), false);
        EXPECT_EQ(turma->IsAlterado(), alterado);
    }
}

TEST_F(Desenho, LessonLineShrinksToFitDownToOnePoint) {
    // The 32 characters repeated five times make 160, far too wide for a column. The text ends in
    // a space, so the line looked up below has two spaces before "(T)".
    const QString sigla = QStringLiteral("HISTÓRIA DA CULTURA E DAS ARTES ").repeated(5);
    DiscAtrib* longa = escola.AddDisc(turma, sigla);
    escola.Coloca(longa, 2, 1, 1, escola.AddSala(QStringLiteral("AUDITÓRIO")));
    escola.Coloca(mat, 3, 1, 1, sala);
    SuperficieGravacao dc;
    turma->DrawHorario(dc, QSize(4800, 6800), false);
    // The short lesson on another day keeps its 8 points, so shrinking affects only the line that
    // needs it.
    EXPECT_EQ(dc.PrimeiroTexto(QStringLiteral("MAT (T)"))->estado.pontos, 8);
    const Op* encolhida = dc.PrimeiroTexto(sigla + QStringLiteral(" (T)"));
    ASSERT_NE(encolhida, nullptr);
    EXPECT_EQ(encolhida->estado.pontos, 1) << "too wide at any size: drawn at 1 point";
    EXPECT_EQ(encolhida->modo, EModoTexto::QuebraEsquerda);
}

} // namespace
