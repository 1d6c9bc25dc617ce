/*
 * Draws the header blocks and legends of class, teacher and room timetables on a recording surface
 * and checks the texts, boxes and lines recorded there. The first fixture builds one small school
 * and the second adds legend helpers to it, so a test starts from the same lesson and sets the
 * term options it needs before it draws. Figures are looked up as the text recorded right after
 * their label, so the order in which label and value are drawn matters here. One test repeats the
 * teacher's legend on a PDF page to measure it with that page's fonts.
 */
#include "../SaidasFixture.h"
#include "SuperficieGravacao.h"
#include "support/QtPrintTo.h"

#include "model/Categ.h"
#include "model/Epoca.h"
#include "model/print/SuperficiePainter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

using Op = SuperficieGravacao::Op;

// Ana Sousa (number code "AS", 5 contracted hours) teaches 3 hours of MAT to 10A; the term has
// the extra-hour types of keys 1, 2 and 5.
class Cabecalhos : public SaidasTeste {
protected:
    // The lesson fills 3 hours from day 1, hour 1, so against 5 contracted hours the balance
    // starts at 3 - 5 = -2; changing either number shifts the expected figures below. Key 5 is the
    // third type added, so code that took the key for a position would not find "Clube".
    Cabecalhos() : escola(5, 9) {
        PreparaEpoca(escola.epoca, 5, 9);
        escola.epoca.AddHoraExtra(1, QStringLiteral("Apoio"));
        escola.epoca.AddHoraExtra(2, QStringLiteral("Sala de Estudo"));
        escola.epoca.AddHoraExtra(5, QStringLiteral("Clube"));
        turma = AddTurma(escola, QStringLiteral("10A"), QStringLiteral("10.º Ano"));
        professor = escola.AddProfessor(7, QStringLiteral("Ana Sousa"), QStringLiteral("AS"), 5.0);
        DiscAtrib* mat = escola.AddDisc(turma, QStringLiteral("MAT"), 1, 0, 0, 0.0, {}, {professor});
        escola.Coloca(mat, 1, 1, 3);
    }

    // A new surface for each call keeps the texts of one header out of the next result. 685 is
    // 4800 / 7 rounded down, the column width of a 5-day page 4800 dots wide.
    QStringList Cabecalho(TemHorario* horario) {
        SuperficieGravacao dc;
        horario->DrawCabecalho(dc, 4800 - 685, 685);
        return dc.Textos();
    }

    Escola escola;
    TurmaHorario* turma = nullptr;
    ProfessorHorario* professor = nullptr;
};

TEST_F(Cabecalhos, PeriodLineOfATermAndOfAWeek) {
    EXPECT_TRUE(Cabecalho(turma).contains(QStringLiteral("Ano Letivo : 2024/25")));
    EXPECT_TRUE(Cabecalho(turma).contains(QStringLiteral("Turma : 10A")));
    // With a parent id and a start date the period line names a week instead of the school year,
    // with day and month padded to two digits: 4 March gives "04 / 03 / 2024".
    escola.epoca.SetIDPai(1);
    escola.epoca.SetData_Inicio(CDateTime(2024, 3, 4));
    EXPECT_TRUE(Cabecalho(turma).contains(QStringLiteral("Semana : 04 / 03 / 2024")));
    SalaHorario* sala = escola.AddSala(QStringLiteral("S1"));
    EXPECT_TRUE(Cabecalho(sala).contains(QStringLiteral("Semana : 04 / 03 / 2024")));
}

// The title box starts half a column in, 685 / 2 = 342, and ends at 4457. The returned value is
// the bottom of the school year line, so a caller knows how far down the header reaches.
TEST_F(Cabecalhos, HeaderBlockStacksItsLinesBelowTheTitles) {
    SuperficieGravacao dc;
    const int fundo = turma->DrawCabecalho(dc, 4800 - 685, 685);
    const Op* titulo = dc.PrimeiroTexto(QStringLiteral("Escola Secundária de Exemplo"));
    const Op* linha = dc.PrimeiroTexto(QStringLiteral("Turma : 10A"));
    ASSERT_NE(titulo, nullptr);
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(titulo->r.top, 2);
    EXPECT_EQ(titulo->estado.pontos, 16);
    EXPECT_EQ(titulo->r.left, 342);
    EXPECT_EQ(titulo->r.right, 4800 - 343);
    EXPECT_GT(linha->r.top, titulo->r.bottom + 50);
    EXPECT_EQ(fundo, dc.PrimeiroTexto(QStringLiteral("Ano Letivo : 2024/25"))->r.bottom);
}

TEST_F(Cabecalhos, TeacherBalanceIsADebitBelowZeroUnderThePortugueseLocale) {
    // Portuguese C locales write a decimal comma while the expected texts have a point, so hours
    // formatted through the C locale would fail here.
    ScopedCLocale pt("pt_PT.UTF-8");
    escola.epoca.SetHoras_Extraordinarias(1);
    // 3 hours taught of 5 contracted.
    QStringList textos = Cabecalho(professor);
    EXPECT_TRUE(textos.contains(QStringLiteral("Débito : -2.0H")))
        << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Horas Normais: 5.0H")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Número : AS")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Categoria : C")));
    // Three contracted hours bring the balance to 3 - 3 = 0, and zero is labelled as a credit.
    escola.professores.back()->Set(QStringLiteral("AS"), QStringLiteral("Ana Sousa"), QString(),
                                   &escola.categoria, 3.0, nullptr, nullptr, 0.0, nullptr, QString());
    textos = Cabecalho(professor);
    EXPECT_TRUE(textos.contains(QStringLiteral("Crédito : 0.0H")))
        << textos.join(QLatin1Char('|')).toStdString();
    // Support hours of key 5, the third type, count in the header and in the balance.
    professor->AddHorasDisc(5, 2.0);
    // The balance becomes 3 taught + 2 of support - 3 contracted = 2.0, and the header adds the
    // support hours after the contract with the name of their type.
    escola.epoca.SetContabilizacao_Horas_Extra(1);
    textos = Cabecalho(professor);
    EXPECT_TRUE(textos.contains(QStringLiteral("Horas Normais: 3.0H+2.0Clube")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Crédito : 2.0H")));
}

// The helper that takes a surface draws on the one it is given, the other returns a new recording.
// Both leave the teacher's legend options switched on in the term for the rest of the test.
class Legendas : public Cabecalhos {
protected:
    // The teacher's fixed legend in a block of 4000 x 600 dots, after a page laid out for it.
    void LegendaFixa(CSuperficieDesenho& dc) {
        escola.epoca.SetLegenda_Docentes(1);
        escola.epoca.SetLeg_Docentes_Fixa(1);
        // The page goes to a surface that is dropped afterwards, so dc receives the legend block
        // alone and its counts and texts are not mixed with those of the grid.
        SuperficieGravacao pagina;
        professor->DrawHorario(pagina, QSize(4800, 6800), false);
        professor->DrawLegendaFixa(dc, {342, 6000, 4342, 6600}, 4000);
    }
    SuperficieGravacao LegendaFixa() {
        SuperficieGravacao dc;
        LegendaFixa(dc);
        return dc;
    }
    // Counts level lines drawn with a pen of width 1, which separate the rows: n separators mean n
    // + 1 rows. Lines of width 2 are left out by the pen check.
    static int LinhasHorizontais(const SuperficieGravacao& dc) {
        return dc.Conta([](const Op& op) {
            return op.tipo == SuperficieGravacao::OpLinha && op.r.top == op.r.bottom && op.estado.caneta == 1;
        });
    }
};

TEST_F(Legendas, TeacherFixedLegendHasAtLeastThreeRows) {
    const SuperficieGravacao dc = LegendaFixa();
    EXPECT_EQ(LinhasHorizontais(dc), 2) << "three rows";
    EXPECT_TRUE(dc.Textos().contains(QStringLiteral("Horas Lectivas")));
    EXPECT_TRUE(dc.Textos().contains(QStringLiteral("3.0H")));
    // Every drawing restores the surface's pen: the lines of width 1 and 2 came and went.
    EXPECT_EQ(dc.GetEstado().caneta, 0);
}

TEST_F(Legendas, SupportHoursOfEveryKindCountInTheTotals) {
    ScopedCLocale pt("pt_PT.UTF-8");
    escola.epoca.SetHoras_Extraordinarias(1);
    escola.epoca.SetContabilizacao_Horas_Extra(1);
    professor->AddHorasDisc(1, 1.0);
    professor->AddHorasDisc(5, 4.0);
    const SuperficieGravacao dc = LegendaFixa();
    // Extra hours -2 plus 1 of "Apoio" and 4 of "Clube".
    const QStringList textos = dc.Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Clube")));
    EXPECT_TRUE(textos.contains(QStringLiteral("4.0 H")));
    // The index is asserted before use because a missing label gives -1, and the value at -1 + 1
    // would be the first text of the legend.
    const qsizetype extra = textos.indexOf(QStringLiteral("Horas Extra"));
    ASSERT_GE(extra, 0) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos.value(extra + 1), QStringLiteral("3.0H"));
    const qsizetype total = textos.indexOf(QStringLiteral("Total"));
    ASSERT_GE(total, 0);
    EXPECT_EQ(textos.value(total + 1), QStringLiteral("5.0H"))
        << "with extra hours the total is the contract";
}

// A PDF page of 600 dots per inch, as a print to a file draws it, with its fonts: the texts drawn on
// one line in a box narrower than they are.
class PaginaPdf : public CSuperficiePainter {
public:
    explicit PaginaPdf(QPainter& painter) : CSuperficiePainter(painter) {}
    // Notes a text when clipping is on, its mode keeps it on one line and its measured width
    // exceeds the box. It is then drawn by the base class either way, so noting changes nothing on
    // the page.
    void Texto(const QString& texto, const RectDesenho& caixa, EModoTexto modo, bool cortar) override {
        if (cortar && SuperficieGravacao::NumaLinha(modo) && LarguraTexto(texto) > caixa.Width())
            cortados << texto;
        CSuperficiePainter::Texto(texto, caixa, modo, cortar);
    }
    QStringList cortados;
};

// The totals share the value column with the support rows: a teacher without support rows gets
// them whole too, the widest a debit of two digits and its sign (measured by the recording
// surface and by the fonts of a PDF page).
TEST_F(Legendas, EveryFigureOfTheTeachersFixedLegendIsDrawnWhole) {
    escola.epoca.SetHoras_Extraordinarias(1);
    escola.epoca.SetContabilizacao_Horas_Extra(1);
    // 3 hours taught of 20 contracted.
    escola.professores.back()->Set(QStringLiteral("AS"), QStringLiteral("Ana Sousa"), QString(),
                                   &escola.categoria, 20.0, nullptr, nullptr, 0.0, nullptr, QString());
    const struct {
        const char* nome;
        double apoio;
        const char* extra;
    } casos[] = {{"sem cargos", 0.0, "-17.0H"}, {"com um cargo", 1.0, "-16.0H"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both rounds use the same teacher, so their order matters: the first needs a teacher
        // without support rows, the second adds 1 hour and moves the extra hours from 3 - 20 = -17
        // to -16.
        if (c.apoio > 0.0)
            professor->AddHorasDisc(1, c.apoio);
        const SuperficieGravacao dc = LegendaFixa();
        const QStringList textos = dc.Textos();
        EXPECT_EQ(textos.value(textos.indexOf(QStringLiteral("Horas Lectivas")) + 1), QStringLiteral("3.0H"));
        EXPECT_EQ(textos.value(textos.indexOf(QStringLiteral("Horas Extra")) + 1),
                  QString::fromLatin1(c.extra));
        EXPECT_EQ(textos.value(textos.indexOf(QStringLiteral("Total")) + 1), QStringLiteral("20.0H"));
        EXPECT_EQ(dc.Cortados(), QStringList()) << textos.join(QLatin1Char('|')).toStdString();
        // Keep this order of declaration: locals are destroyed in reverse, so the painter ends
        // before its writer goes, and the writer goes before the buffer it writes to.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&pdf);
        escritor.setResolution(600);
        QPainter painter(&escritor);
        PaginaPdf pagina(painter);
        LegendaFixa(pagina);
        EXPECT_EQ(pagina.cortados, QStringList());
    }
}

TEST_F(Legendas, ClassFloatingLegendSitsAtItsGridCell) {
    escola.epoca.SetLegenda_Turmas(1);
    escola.epoca.SetLeg_Turmas_Sigla_Disciplina(1);
    turma->SetPosicaoLegenda(3, 2);
    SuperficieGravacao dc;
    turma->DrawHorario(dc, QSize(4800, 6800), false);
    // Layout values are read after the page is drawn: 0 is the column width, 1 the row height, 2
    // and 3 the left and top of the grid. Position (3, 2) is day 3, hour 2, so the anchor lies two
    // columns and one row in, plus half a cell. With columns of 685 dots that is 1370 + 342 = 1712
    // from the grid's left.
    const int colW = turma->GetPrintLayout(0);
    const int rowH = turma->GetPrintLayout(1);
    const QPoint ancora(turma->GetPrintLayout(2) + 2 * colW + colW / 2,
                        turma->GetPrintLayout(3) + rowH + rowH / 2);
    const int caixas = dc.Conta([&](const Op& op) {
        return op.tipo == SuperficieGravacao::OpRect && op.r.left == ancora.x() && op.r.top == ancora.y();
    });
    EXPECT_EQ(caixas, 1);
    // The lesson in the grid carries the same words, so only texts recorded as OpTextoEm are
    // considered; if several match, the last one is kept.
    const Op* linha = nullptr;
    for (const Op& op : dc.ops)
        if (op.tipo == SuperficieGravacao::OpTextoEm && op.texto == QStringLiteral("MAT (T)"))
            linha = &op;
    ASSERT_NE(linha, nullptr);
    EXPECT_GT(linha->r.left, ancora.x());
}

TEST_F(Legendas, FixedLegendHeightIsReservedUnderTheGrid) {
    escola.epoca.SetLegenda_Salas(1);
    escola.epoca.SetLeg_Salas_Fixa(1);
    escola.epoca.SetLeg_Salas_Nome_Docente(1);
    SalaHorario* sala = escola.AddSala(QStringLiteral("S1"));
    SuperficieGravacao medida;
    const int reserva = sala->DrawInfo(medida);
    EXPECT_EQ(reserva, 6) << "no room has teachers: no rows";
    // Placing a lesson in the room gives it a teacher to list, so the reserved height must now
    // exceed the 6 dots of an empty legend.
    escola.Coloca(turma->GetDiscAtribs().front(), 2, 1, 1, sala);
    SuperficieGravacao dc;
    const int comLinhas = sala->DrawInfo(dc);
    EXPECT_GT(comLinhas, 6);
    sala->DrawHorario(dc, QSize(4800, 6800), false);
    EXPECT_TRUE(dc.Textos().contains(QStringLiteral("Ana Sousa")));
}

TEST_F(Legendas, ClassFixedLegendOpensWithItsDirector) {
    escola.epoca.SetLegenda_Turmas(1);
    escola.epoca.SetLeg_Turmas_Fixa(1);
    escola.epoca.SetLeg_Turmas_Sigla_Disciplina(1);
    escola.epoca.SetLeg_Turmas_Nome_Docente(1);
    // The same class is drawn without and with a director on separate surfaces. Ana's name is on
    // the first page already, next to her subject, so the director's row is recognised by its
    // label and by the name that follows it.
    SuperficieGravacao sem;
    turma->DrawHorario(sem, QSize(4800, 6800), false);
    EXPECT_FALSE(sem.Textos().contains(QStringLiteral("Diretor Turma")));
    EXPECT_TRUE(sem.Textos().contains(QStringLiteral("Ana Sousa")));
    turma->SetDirector(professor, nullptr, nullptr, nullptr, 0);
    SuperficieGravacao com;
    turma->DrawHorario(com, QSize(4800, 6800), false);
    const QStringList textos = com.Textos();
    const qsizetype rotulo = textos.indexOf(QStringLiteral("Diretor Turma"));
    ASSERT_GE(rotulo, 0);
    EXPECT_EQ(textos.value(rotulo + 1), QStringLiteral("Ana Sousa"));
    EXPECT_EQ(com.PrimeiroTexto(QStringLiteral("Diretor Turma"))->estado.peso, 700);
}

} // namespace
