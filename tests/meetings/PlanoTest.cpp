/*
 * Checks a meeting plan from its making to its saving, reopening, CSV export and printing.
 * NovaReuniao makes several hypotheses for the chosen classes, and GuardaHipotese writes one of
 * them to the table Reunioes with a row for each class. AbreReuniao builds a plan with a single
 * hypothesis from those rows, and the export and the printed calendar work from such a plan. Many
 * tests insert the rows themselves, to open plans that hold missing classes, unknown rooms or
 * undated groups. Messages to the user are recorded, so the tests can tell a quiet refusal from a
 * reported failure.
 */
#include "ReunioesFixture.h"

#include "model/print/SuperficieGravacao.h"
#include "model/print/SuperficiePainter.h"
#include "support/GuiApp.h"

#include "meetings/ReuniaoImpressao.h"
#include "meetings/ReuniaoPlano.h"
#include "platform/TextoCsv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Only the head of a configuration, without days or hours. NovaReuniao finds the days through the
// id, among those SetUp gave the school.
CReuniaoDiaData Configuracao(int id, const QString& nome, int duracao = 45) {
    CReuniaoDiaData c;
    c.m_NumEpoca = 1;
    c.m_IDDia = id;
    c.m_Nome = nome;
    c.m_Duracao = duracao;
    return c;
}

// A date as the column Data holds it: a count of days whose fraction is the time of day.
double DataOlePlano(int ano, int mes, int dia, int hora, int minuto) {
    return CDateTime(ano, mes, dia, hora, minuto).GetOleDate();
}

} // namespace

// Four classes of which 7A and 7B share a teacher; rooms S1, S12 and an inactive room; a
// configuration with two days and three hours.
class Plano : public ::testing::Test {
protected:
    // S12 is added before S1, and the list of rooms is expected in that order. Velha ended with an
    // earlier term and must not be listed.
    void SetUp() override {
        s12 = e.AddSala(QStringLiteral("S12"));
        e.AddSala(QStringLiteral("S1"));
        e.AddSala(QStringLiteral("Velha"))->GetSala()->SetEpocaFim(&e.antiga);
        e.antiga.SetData_Inicio(CDateTime(2020, 9, 1));
        ProfessorHorario* ana = e.Docente(1, QStringLiteral("Ana"));
        // S12 is the room of 7A itself, so the class brings it into any group without a room being
        // set. The 0 before it means no meeting order.
        a = e.Turma(QStringLiteral("7A"), {ana}, 0, s12);
        b = e.Turma(QStringLiteral("7B"), {ana});
        c = e.Turma(QStringLiteral("7C"), {e.Docente(2, QStringLiteral("Rui"))});
        d = e.Turma(QStringLiteral("7D"), {e.Docente(3, QStringLiteral("Eva"))});
        e.Configuracao(1, QStringLiteral("1º Período"), 45,
                       {{QStringLiteral("12/06/2024"), {QStringLiteral("14:00"), QStringLiteral("15:30")}},
                        {QStringLiteral("13/06/2024"), {QStringLiteral("9:00")}}});
    }
    // Counts the saved rows of a plan, which is the number of its classes, as each class has one
    // row.
    int Linhas(int idReuniao = 1) {
        return static_cast<int>(
            e.bd.Count(QStringLiteral("Reunioes"), QStringLiteral("IDReuniao=?"), {idReuniao}));
    }

    // Declared first, so it is in place before the school is built and is destroyed after it.
    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    SalaHorario* s12;
    TurmaHorario *a, *b, *c, *d;
};

TEST_F(Plano, ANewPlanHasThreeHypothesesDatedFromTheConfigurationsDays) {
    CReuniaoPlano plano;
    int pedidos = 0;
    plano.NovaReuniao(&e.tab, {a, b, c, d}, {}, Configuracao(1, QStringLiteral("1º Período")), [&pedidos] {
        ++pedidos;
        return std::optional<std::uint32_t>(0u);
    });
    ASSERT_EQ(plano.GetNumHipoteses(), 3);
    // Two draws for each move, with 10 and 20 moves: 60 draws in all. The source never fails, so
    // no move ends after its first draw.
    EXPECT_EQ(pedidos, 2 * (10 + 20));
    EXPECT_EQ(plano.GetDias().size(), 2u);
    // The first entry is a blank, the choice of no room.
    EXPECT_EQ(plano.GetSalas(), (QStringList{" ", "S12", "S1"}));
    // Only Ana is shared, so 7B alone has to meet apart from 7A and the rest fit in the first
    // group.
    EXPECT_EQ(Grupos(*plano.GetHipotese(0)), (QStringList{"7A 7C 7D", "7B"}));
    EXPECT_EQ(plano.GetDataTexto(0, 0), QStringLiteral("12-06-2024 14:00"));
    EXPECT_EQ(plano.GetDataTexto(0, 1), QStringLiteral("12-06-2024 15:30"));
    EXPECT_EQ(plano.GetSala(0, 0, a), QStringLiteral("S12"));
    // The draws change the groups but lose no class.
    EXPECT_EQ(plano.GetNumTurmas(2), 4);
    // A hypothesis that does not exist reads as undated and without groups.
    EXPECT_EQ(plano.GetDataTexto(7, 0), QStringLiteral("Data inexistente"));
    EXPECT_EQ(plano.GetNumGrupos(-1), 0);
    EXPECT_GE(plano.GetMaxTurmasTodas(), 3);
}

TEST_F(Plano, ASavedHypothesisOpensAsTheOnlyOneWithItsGroupsDatesAndRooms) {
    CReuniaoPlano plano;
    plano.NovaReuniao(&e.tab, {a, b, c, d}, {}, Configuracao(1, QStringLiteral("1º Período")),
                      [] { return std::optional<std::uint32_t>(0u); });
    // A reference into the plan: the changes below are made to the hypothesis that is saved, not
    // to a copy.
    CReuniaoGrupos& h2 = *plano.GetHipotese(1);
    // A group of its own without a date, and a room of the user's choice.
    CReuniaoGrupo semData(d);
    semData.SetData(CDateTime());
    // 7D leaves its group before its own is added. Left in both, it would be saved twice and there
    // would be five rows instead of four.
    h2.GetGrupo(0)->RemoveTurma(d);
    h2.AddGrupo(semData);
    // The arguments are the hypothesis, the group, the position of the class in the group and the
    // room.
    plano.SetSala(1, 0, 0, QStringLiteral("S1"));
    const QStringList grupos = Grupos(h2);
    ASSERT_TRUE(plano.GuardaHipotese(1));
    EXPECT_EQ(Linhas(), 4);
    // A group without a date is saved with 0, which reads as undated again when the plan is
    // opened.
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT Data FROM Reunioes WHERE Turma='7D'")).toDouble(), 0.0);

    CReuniaoPlano aberto;
    aberto.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    ASSERT_EQ(aberto.GetNumHipoteses(), 1);
    EXPECT_EQ(Grupos(*aberto.GetHipotese(0)), grupos);
    for (int g = 0; g < h2.GetNumGrupos(); ++g)
        EXPECT_EQ(aberto.GetDataTexto(0, g), h2.GetDataTexto(g));
    // The undated group comes last, after the groups with a date.
    EXPECT_EQ(aberto.GetDataTexto(0, h2.GetNumGrupos() - 1), QStringLiteral("Data inexistente"));
    EXPECT_EQ(aberto.GetGrupo(0, 0)->GetSala(0), QStringLiteral("S1"));
    EXPECT_EQ(aberto.GetSalas(), plano.GetSalas());
    // An opened plan takes its dates from the saved rows and does not load the days of the
    // configuration.
    EXPECT_TRUE(aberto.GetDias().empty());

    // Saving again replaces the plan; a bad index writes nothing.
    EXPECT_FALSE(aberto.GuardaHipotese(1));
    EXPECT_EQ(Linhas(), 4);
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(Plano, SavedRowsOfClassesNoLongerThereArePassedOver) {
    // Gives 7B a room of its own, S12, which its saved row below does not mention.
    b->SetDirector(nullptr, nullptr, nullptr, s12, 0);
    // The second number of a row is the plan and the third the group within it.
    e.Insere("Reunioes",
             {1, 1, 0, QStringLiteral("7A"), DataOlePlano(2024, 6, 12, 14, 0), QStringLiteral("S1")});
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7B"), DataOlePlano(2024, 6, 13, 9, 0), QString()});
    e.Insere("Reunioes",
             {1, 1, 0, QStringLiteral("9Z"), DataOlePlano(2024, 6, 12, 14, 0), QStringLiteral("S1")});
    e.Insere("Reunioes", {1, 1, 1, QStringLiteral("7C"), DataOlePlano(2024, 6, 12, 15, 30), QString()});
    // A row of plan 2, so 7D is neither shown in plan 1 nor reported as missing from it.
    e.Insere("Reunioes", {1, 2, 0, QStringLiteral("7D"), DataOlePlano(2024, 6, 12, 14, 0), QString()});
    CReuniaoPlano plano;
    plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    EXPECT_EQ(Grupos(*plano.GetHipotese(0)), (QStringList{"7A 7B", "7C"}));
    // The group's first row gives its date and room; a class joining it keeps its own room
    // when its row has none, whatever date its row holds.
    EXPECT_EQ(plano.GetDataTexto(0, 0), QStringLiteral("12-06-2024 14:00"));
    EXPECT_EQ(plano.GetSala(0, 0, a), QStringLiteral("S1"));
    EXPECT_EQ(plano.GetSala(0, 0, b), QStringLiteral("S12"));
    // 9Z is no class of the school. Its row is left out of the group, and its name is kept for the
    // notice to the user.
    EXPECT_EQ(plano.GetTurmasEmFalta(), QStringList{"9Z"});
    EXPECT_EQ(plano.GetAviso(),
              QStringLiteral("O plano de reuniões '1º Período' tem turmas que já não existem na "
                             "época e que não são mostradas: 9Z."));
}

// The assignment editor holds the classes it edits out of the solution while it is open: the
// saved plan finds them there.
TEST_F(Plano, ASavedPlanFindsTheClassesAWindowHoldsOutOfTheSolution) {
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7A"), DataOlePlano(2024, 6, 12, 14, 0), QString()});
    e.Insere("Reunioes", {1, 1, 1, QStringLiteral("7B"), DataOlePlano(2024, 6, 12, 15, 30), QString()});
    // Created before the plan is opened, so 7A and 7B are already out of the solution when their
    // rows are read.
    TurmasForaDaSolucao editor(e, {a, b});
    CReuniaoPlano plano;
    plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    EXPECT_EQ(Grupos(*plano.GetHipotese(0)), (QStringList{"7A", "7B"}));
    // Found in the editor, the two classes do not count as missing.
    EXPECT_TRUE(plano.GetAviso().isEmpty());
}

// A plan with no class has nothing to show and writes nothing: the saved plan stays.
TEST_F(Plano, APlanWithoutClassesSaysSoAndReplacesNoSavedPlan) {
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("9Z"), DataOlePlano(2024, 6, 12, 14, 0), QString()});
    CReuniaoPlano aberto;
    aberto.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    EXPECT_TRUE(aberto.IsVazio());
    // Both notices apply, the missing class first and then the empty plan, with a line break
    // between them.
    EXPECT_EQ(aberto.GetAviso(),
              QStringLiteral("O plano de reuniões '1º Período' tem turmas que já não existem na "
                             "época e que não são mostradas: 9Z.\nO plano de reuniões '1º "
                             "Período' não tem nenhuma turma: não há nada para mostrar."));
    // Saving an empty plan succeeds without writing, unlike a bad index, which gives false. The
    // row of 9Z is therefore still there at the end.
    EXPECT_TRUE(aberto.GuardaHipotese(0));
    CReuniaoPlano novo;
    novo.NovaReuniao(&e.tab, {}, {}, Configuracao(1, QStringLiteral("1º Período")));
    EXPECT_TRUE(novo.IsVazio());
    EXPECT_TRUE(novo.GuardaHipotese(2));
    EXPECT_EQ(Linhas(), 1);
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT Turma FROM Reunioes")).toString(), QStringLiteral("9Z"));
    EXPECT_TRUE(recorder->errors.isEmpty());
}

// A room the plan read that is no room of the term or of the school is not written back: the
// class meets without a room.
TEST_F(Plano, ARoomThatIsNotThereIsSavedAsNone) {
    e.Insere("Reunioes",
             {1, 1, 0, QStringLiteral("7A"), DataOlePlano(2024, 6, 12, 14, 0), QStringLiteral("ZZ")});
    e.Insere("Reunioes",
             {1, 1, 0, QStringLiteral("7B"), DataOlePlano(2024, 6, 12, 14, 0), QStringLiteral("S1")});
    CReuniaoPlano plano;
    plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    // On opening, the room is kept and shown as it was saved; only saving drops it.
    EXPECT_EQ(plano.GetSala(0, 0, a), QStringLiteral("ZZ"));
    plano.SetSala(0, 0, 1, QStringLiteral("S12"));
    ASSERT_TRUE(plano.GuardaHipotese(0));
    // Joins all rows into one text, ordered by the inner query. The room of 7A must be an empty
    // text and not null: joining a null would make the entry null and group_concat would leave it
    // out.
    EXPECT_EQ(
        e.bd.Scalar(QStringLiteral("SELECT group_concat(Turma || '|' || Sala, '; ') FROM (SELECT * FROM "
                                   "Reunioes ORDER BY Turma)"))
            .toString(),
        QStringLiteral("7A|; 7B|S12"));
}

TEST_F(Plano, AFailedSaveLeavesTheSavedPlanAsItWas) {
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7A"), DataOlePlano(2024, 6, 12, 14, 0), QString()});
    CReuniaoPlano plano;
    plano.NovaReuniao(&e.tab, {a, b, c, d}, {}, Configuracao(1, QStringLiteral("1º Período")));
    // Set only now, because the row above has to go in first.
    e.FalhaInsercoes("Reunioes");
    EXPECT_FALSE(plano.GuardaHipotese(0));
    // Saving replaces the old rows, so a failed insertion must also bring back what was removed
    // before it. The one row left is the old plan.
    EXPECT_EQ(Linhas(), 1);
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("disco cheio")));
}

// A saved plan whose first group holds three classes and whose second holds 7A in S12.
class PlanoCsv : public Plano {
protected:
    void SetUp() override {
        // Only the most derived SetUp is run, so the school and its configuration have to be built
        // by this call.
        Plano::SetUp();
        const double data = DataOlePlano(2024, 6, 12, 14, 0);
        // The room holds the separator of the CSV file, so its field has to be written in quotes.
        e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7B"), data, QStringLiteral("S;1")});
        e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7C"), data, QString()});
        e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7D"), data, QString()});
        e.Insere("Reunioes",
                 {1, 1, 1, QStringLiteral("7A"), DataOlePlano(2024, 6, 12, 15, 30), QStringLiteral("S12")});
        plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
        plano.SetHipoteseActual(0);
    }
    CReuniaoPlano plano;
};

TEST_F(PlanoCsv, WritesOneLinePerGroupWithEmptyPairsForMissingClasses) {
    // The largest group sets the number of pairs, here three. Group 2 has one class, so after S12
    // come two empty pairs, four more semicolons, and the date stays in its column.
    const QByteArray esperado =
        TextoCsv::ParaWindows1252(QStringLiteral("1º Período\r\n"
                                                 "Hipótese: 1\r\n"
                                                 "Grupos;Turma;Sala;Turma;Sala;Turma;Sala;Data;\r\n"
                                                 "1;7B;\"S;1\";7C;;7D;;12-06-2024 14:00;\r\n"
                                                 "2;7A;S12;;;;;12-06-2024 15:30;\r\n"));
    EXPECT_EQ(plano.ExportCsv(0), esperado);
    // A hypothesis that does not exist gives no text at all, not even the headings.
    EXPECT_TRUE(plano.ExportCsv(1).isEmpty());
}

TEST_F(PlanoCsv, TheFileGetsItsExtensionAndAFailedWriteLeavesNoFile) {
    QTemporaryDir pasta;
    ASSERT_TRUE(plano.ExportaCsv(pasta.filePath(QStringLiteral("plano")), 0));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("plano.csv"))));
    // The extension is recognised whatever its case, so no second one is added.
    ASSERT_TRUE(plano.ExportaCsv(pasta.filePath(QStringLiteral("plano.CSV")), 0));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("plano.CSV"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("plano.CSV.csv"))));

    // The folder does not exist, so the file cannot be opened. One message says so and nothing is
    // left on disk.
    const QString semPasta = pasta.filePath(QStringLiteral("nao-existe/plano"));
    EXPECT_FALSE(plano.ExportaCsv(semPasta, 0));
    EXPECT_FALSE(QFile::exists(semPasta + QStringLiteral(".csv")));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].startsWith(QStringLiteral("Erro na abertura do ficheiro ")));
}

// A character that Windows-1252 cannot hold is written as "?" and said, as the platforms'
// exports say it; a file without one is written without a word.
TEST_F(Plano, CsvSaysWhichLinesGotAQuestionMark) {
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7B"), DataOle(2024, 6, 12, 14, 0), QStringLiteral("Ω1")});
    CReuniaoPlano plano;
    plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    QTemporaryDir pasta;
    ASSERT_TRUE(plano.ExportaCsv(pasta.filePath(QStringLiteral("plano")), 0));
    QFile csv(pasta.filePath(QStringLiteral("plano.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The largest group has one class, so the line has a single pair of class and room before the
    // date.
    EXPECT_TRUE(csv.readAll().contains("\r\n1;7B;?1;12-06-2024 14:00;\r\n"));
    // The notice quotes the line with its original character, because the file now shows only the
    // question mark. It is a warning: the export itself returned true.
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral(
                                    "Alguns caracteres não existem no código Windows-1252 e foram escritos "
                                    "como \"?\":\nplano.csv: 1;7B;Ω1;12-06-2024 14:00;")});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONWARNING});
}

// The printed calendar on a recording surface of 72 dpi (9-point lines are 9 dots high).
class Impressao : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by all printing, so the printed date can be foretold here, and
        // TearDown has to put the default back for later tests.
        CReuniaoImpressao::SetRelogio([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 5)); });
        ProfessorHorario* director = e.Docente(1, QStringLiteral("Ana Sousa"));
        ProfessorHorario* secretario = e.Docente(2, QStringLiteral("Rui Lopes"));
        for (int i = 0; i < 11; ++i) {
            // Names run downwards from T10 to T00, so the order in which classes are saved is the
            // reverse of the printed order.
            TurmaHorario* t = e.Turma(QStringLiteral("T%1").arg(10 - i, 2, 10, QLatin1Char('0')), {});
            t->SetDirector(director, secretario, nullptr, nullptr, 0);
            turmas.push_back(t);
        }
    }
    void TearDown() override { CReuniaoImpressao::SetRelogio(nullptr); }

    // The first n classes in groups of three, the first group dated.
    void Abre(int n) {
        // With 7 classes, T10, T09 and T08 are group 0 with a date, T07 to T05 group 1 and T04
        // group 2, both undated.
        for (int i = 0; i < n; ++i)
            e.Insere("Reunioes",
                     {1, 1, i / 3, turmas[static_cast<size_t>(i)]->GetNome(),
                      i < 3 ? DataOlePlano(2024, 6, 12, 15, 30) : 0.0, QStringLiteral("S%1").arg(i)});
        plano.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período"), 45));
        plano.SetHipoteseActual(0);
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    std::vector<TurmaHorario*> turmas;
    CReuniaoPlano plano;
};

TEST_F(Impressao, PagesHoldTheBoxesThatFitBelowTheHeader) {
    for (int n : {10, 11}) {
        // Both rounds save under plan 1, so the rows of the round before have to go first.
        e.bd.db->Execute(QStringLiteral("DELETE FROM Reunioes"));
        CReuniaoPlano p;
        for (int i = 0; i < n; ++i)
            e.Insere("Reunioes", {1, 1, i, turmas[static_cast<size_t>(i)]->GetNome(), 0.0, QString()});
        p.AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
        p.SetHipoteseActual(0);
        SuperficieGravacao dc(72);
        CReuniaoImpressao impressao(p, &e.epoca);
        const int paginas = impressao.Prepara(dc, 600, 400);
        ASSERT_EQ(impressao.GetTurmasPorPagina(), 5);
        // At five boxes a page, 10 classes fill exactly two pages without a blank third, and the
        // eleventh opens a new one.
        EXPECT_EQ(paginas, n == 10 ? 2 : 3) << n;
    }
    // A page too small for one box gets one box all the same; nothing to print is one page.
    e.bd.db->Execute(QStringLiteral("DELETE FROM Reunioes"));
    Abre(3);
    SuperficieGravacao dc(72);
    CReuniaoImpressao impressao(plano, &e.epoca);
    // Three classes at one box a page.
    EXPECT_EQ(impressao.Prepara(dc, 600, 120), 3);
    CReuniaoPlano vazio;
    // Configuration 9 has no saved rows, so the plan is empty. It still prints one page with the
    // heading.
    vazio.AbreReuniao(&e.tab, Configuracao(9, QStringLiteral("Outro")));
    vazio.SetHipoteseActual(0);
    CReuniaoImpressao nada(vazio, &e.epoca);
    EXPECT_EQ(nada.Prepara(dc, 600, 400), 1);
    nada.DesenhaPagina(dc, 1);
    EXPECT_TRUE(dc.Textos().contains(QStringLiteral("CALENDÁRIO DAS REUNIÕES")));
}

TEST_F(Impressao, BoxesRunInSiglaOrderWithTheMeetingAndTheDirectors) {
    Abre(7);
    SuperficieGravacao dc(72);
    CReuniaoImpressao impressao(plano, &e.epoca);
    ASSERT_EQ(impressao.Prepara(dc, 600, 400), 2);
    impressao.DesenhaPagina(dc, 1);
    QStringList turmasPagina;
    // Keeps the class names in the order in which they were drawn; the prefix taken off has 7
    // characters.
    for (const QString& t : dc.Textos())
        if (t.startsWith(QStringLiteral("Turma: ")))
            turmasPagina << t.mid(7);
    // T04 to T10 were saved in descending order; the print starts from the lowest sigla.
    EXPECT_EQ(turmasPagina, (QStringList{"T04", "T05", "T06", "T07", "T08"}));
    const QStringList textos = dc.Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("1º Período - Duração: 45 m")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ana Sousa")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Rui Lopes")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Relatório elaborado em 1/6/2024, às 10:05. ")));
    // T08, T09 and T10 were the dated group; T04 to T07 print empty date and time fields.
    EXPECT_EQ(textos.count(QStringLiteral("12 / 06 / 2024")), 1);
    EXPECT_EQ(textos.count(QStringLiteral("15:30")), 1);
    // Empty: the header's title and subtitle, the four undated boxes' date and time, every second
    // secretary.
    EXPECT_EQ(textos.count(QString()), 2 + 4 * 2 + 5);
    // Every value is underlined, empty or not: six lines a box.
    EXPECT_EQ(dc.Conta([](const auto& op) { return op.tipo == SuperficieGravacao::OpLinha; }), 5 * 6);

    // A fresh surface, so the texts of page 1 cannot satisfy the checks for page 2.
    SuperficieGravacao segunda(72);
    impressao.DesenhaPagina(segunda, 2);
    EXPECT_TRUE(segunda.Textos().contains(QStringLiteral("Turma: T10")));
    // The number of the page, drawn as a text of its own.
    EXPECT_TRUE(segunda.Textos().contains(QStringLiteral("2")));
}

TEST_F(Impressao, APrintedPageForReviewers) {
    // Drawing text with QPainter needs a running GUI application for its fonts.
    EnsureGuiApp();
    e.epoca.SetTitulo(QStringLiteral("Escola Secundária de Exemplo"));
    e.epoca.SetSubTitulo(QStringLiteral("Ano letivo 2023/2024"));
    Abre(8);
    // An A4 page at 100 dots an inch: 3937 dots a metre times 0.0254 is 100, and 8.27 by 11.69
    // inches give 827 by 1169 dots.
    QImage pagina(827, 1169, QImage::Format_RGB32);
    pagina.setDotsPerMeterX(3937);
    pagina.setDotsPerMeterY(3937);
    pagina.fill(Qt::white);
    {
        // The painter lives only in this block, so it has finished with the image before the
        // pixels are read and the picture is saved.
        QPainter painter(&pagina);
        CSuperficiePainter dc(painter);
        CReuniaoImpressao impressao(plano, &e.epoca);
        // The taller page takes all eight boxes, while the pages of 400 dots above held five.
        ASSERT_EQ(impressao.Prepara(dc, pagina.width(), pagina.height()), 1);
        impressao.DesenhaPagina(dc, 1);
    }
    // Counts the dots that are not white in the top 120 rows, a little over an inch. More than 100
    // of them show that a heading was drawn, without tying the test to the exact shape of the
    // letters.
    int escritos = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < pagina.width(); ++x)
            escritos += pagina.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
    EXPECT_GT(escritos, 100);
    const QString dir = QStringLiteral(ORVO_SCREENS_DIR);
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(pagina.save(QDir(dir).filePath(QStringLiteral("reunioes_impressao.png"))));
}
