// The violated-rules report: each rule alone, and nothing of the timetable touched.
#include "ReportsFixture.h"

#include "model/solucao/Modulo.h"
#include "reports/RestricaoView.h"
#include "store/GravaDocentesDaDisciplina.h"

class RestricaoViewTest : public ReportsFixture {
protected:
    // The base SetUp must run first, since it prepares the store that this update changes. Tests
    // open the store afterwards, and so load days of 4 hours.
    void SetUp() override {
        ReportsFixture::SetUp();
        Exec("UPDATE Epocas SET Numero_Horas=4");
    }
    // The rows' rule texts.
    QStringList Regras(const ReportTable& t) { return Coluna(t, 6); }
};

TEST_F(RestricaoViewTest, EachRuleAloneGivesItsRows) {
    // Each case holds one weight, the lessons as (subject, day, hour) and the full rows expected.
    // A gap is listed at the empty hour, so MAT at hours 1 and 3 gives H2, while the same-subject
    // rule lists both lessons, H1 and H3.
    struct Caso {
        int peso;
        std::vector<std::tuple<const char*, int, int>> aulas;
        QList<QStringList> linhas;
    } casos[] = {
        {ParamOptimizacao::PesoTurmaFuros,
         {{"MAT", 1, 1}, {"MAT", 1, 3}},
         {{"1", "7A", "", "D1", "H2", "1", "Furo na turma"}}},
        {ParamOptimizacao::PesoTurmaAulasSobrepostas,
         {{"MAT", 2, 3}, {"POR", 2, 3}},
         {{"1", "7A", "", "D2", "H3", "", "Aulas sobrepostas na turma"}}},
        {ParamOptimizacao::PesoDiscAulasMesmaDisc,
         {{"MAT", 1, 1}, {"MAT", 1, 3}},
         {{"1", "7A", "MAT (T) / 7A", "D1", "H1", "1",
           "Aula colocada num dia com mais aula(s) da mesma disciplina"},
          {"2", "7A", "MAT (T) / 7A", "D1", "H3", "1",
           "Aula colocada num dia com mais aula(s) da mesma disciplina"}}},
        {ParamOptimizacao::PesoDocFuros,
         {{"MAT", 3, 2}, {"MAT", 3, 4}},
         {{"1", "Ana Silva", "", "D3", "H3", "1", "Furo no docente"}}},
    };
    for (const Caso& c : casos) {
        // Each case opens the store again and drops it at the end of the pass, so its lessons and
        // weight do not reach the next case.
        AbreStore();
        for (const auto& [disc, dia, hora] : c.aulas)
            Coloca("7A", disc, dia, hora);
        // The other weights are 0, so the rows can come only from this rule.
        tab->GetParametros().SetPeso(c.peso, 1);
        const ReportTable t = RestricaoView::Constroi(tab.get());
        QList<QStringList> linhas;
        for (int p = 0; p < t.NumLinhasExibidas(); ++p)
            linhas << Mostrada(t, p);
        EXPECT_EQ(linhas, c.linhas) << c.peso;
        tab->GetParametros().SetPeso(c.peso, 0);
        // The lessons are still there: the rows vanish because of the weight alone.
        EXPECT_EQ(RestricaoView::Constroi(tab.get()).NumLinhasExibidas(), 0) << c.peso;
        tab.reset();
    }
}

TEST_F(RestricaoViewTest, ForbiddenCellsOfTheClassAndTheAssignment) {
    AbreStore();
    // The last argument is the length: the lesson covers hours 2 and 3 of day 4. The class is
    // forbidden on its second hour and the assignment on its first.
    Coloca("7A", "MAT", 4, 2, 2);
    T("7A")->SetProibicao(4, 3);
    D("7A", "MAT")->SetProibicao(4, 2);
    Peso(ParamOptimizacao::PesoTurmaTemposProib, 1);
    Peso(ParamOptimizacao::PesoDiscTemposProib, 1);
    const ReportTable t = RestricaoView::Constroi(tab.get());
    EXPECT_EQ(Regras(t), (QStringList{"Aula colocada em cima de uma proibição de turma",
                                      "Aula colocada em cima de uma proibição de disciplina"}));
    // The class row names the forbidden hour that was hit, H3, not the hour where the lesson
    // starts.
    EXPECT_EQ(Mostrada(t, 0)[4], QStringLiteral("H3"));
    // Columns 3 to 5 are the day, the hour and the length.
    EXPECT_EQ(Mostrada(t, 1).mid(3, 3), (QStringList{"D4", "H2", "2"}));
}

// The changed and must-save marks of every timetable, and the modules' positions.
std::vector<int> Marcas(const CSolucaoHorario* s) {
    std::vector<int> marcas;
    // Packs three yes/no marks into one number from 0 to 7, so that a change in any of them shows:
    // 5 means the timetable changed and must be saved while its grid is unchanged.
    const auto marca = [&](const TemHorario* h) {
        marcas.push_back(h->IsAlterado() * 4 + h->GetGrelha()->IsAlterado() * 2 + h->IsGravar());
    };
    // The walk goes through classes with their assignments, then teachers, rooms and modules. Two
    // results compare position by position, so both must come from the same solution with its
    // lists in the same order.
    for (const TurmaHorario* turma : s->GetTurmas()) {
        marca(turma);
        for (const DiscAtrib* disc : turma->GetDiscAtribs())
            marca(disc);
    }
    for (const ProfessorHorario* p : s->GetProfessores())
        marca(p);
    for (const SalaHorario* sala : s->GetSalas())
        marca(sala);
    for (const Modulo* m : s->GetModulos()) {
        marcas.push_back(m->GetDia());
        marcas.push_back(m->GetHora());
    }
    return marcas;
}

TEST_F(RestricaoViewTest, TheReportLeavesTheTimetableAsItWas) {
    AbreStore();
    // These lessons leave a gap at hour 2 of day 1 and a clash at hour 3 of day 2, so the report
    // has rows to give when its side effects are checked.
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "MAT", 1, 3);
    Coloca("7A", "POR", 2, 3);
    Coloca("7A", "MAT", 2, 3);
    // Stored now because the last part of the test reopens the store and needs to find the same
    // lessons there.
    ASSERT_TRUE(tab->GravaSolucaoEpoca(1));
    // Called before the marks are taken, so that whatever it changes is not put down to the
    // report.
    tab->GetSolucao()->Build();
    const std::vector<int> marcas = Marcas(tab->GetSolucao());
    const long long aulas = Count(QStringLiteral("Aulas"));
    const QString celula = Celula("7A", 2, 3);
    // With every weight on, every rule has its chance to disturb the timetable.
    for (int peso = 0; peso < ParamOptimizacao::NumPesos; ++peso)
        Peso(peso, 1);

    const ReportTable t = RestricaoView::Constroi(tab.get());
    EXPECT_TRUE(Regras(t).contains(QStringLiteral("Furo na turma")));
    EXPECT_TRUE(Regras(t).contains(QStringLiteral("Aulas sobrepostas na turma")));
    // Three views of the same promise: the marks and positions in memory, the number of stored
    // lessons, and the text of the cell with the clash.
    EXPECT_EQ(Marcas(tab->GetSolucao()), marcas);
    EXPECT_EQ(Count(QStringLiteral("Aulas")), aulas);
    EXPECT_EQ(Celula("7A", 2, 3), celula);

    // Reopened on the stored timetable, the same rows.
    const QStringList antes = Regras(t);
    tab.reset();
    AbreStore();
    // The reopened store starts again with the weights at 0, so they must be set before the rows
    // can match.
    for (int peso = 0; peso < ParamOptimizacao::NumPesos; ++peso)
        Peso(peso, 1);
    EXPECT_EQ(Regras(RestricaoView::Constroi(tab.get())), antes);
}

TEST_F(RestricaoViewTest, RowsSortByCharacterCodes) {
    AbreStore();
    // Each pair of lessons leaves a gap for the class and for the teacher of that subject, which
    // makes four rows, with the class rows first.
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "MAT", 1, 3);
    Coloca("7A", "POR", 3, 1);
    Coloca("7A", "POR", 3, 4);
    Peso(ParamOptimizacao::PesoTurmaFuros, 1);
    Peso(ParamOptimizacao::PesoDocFuros, 1);
    ReportTable t = RestricaoView::Constroi(tab.get());
    EXPECT_EQ(Coluna(t, 1), (QStringList{"7A", "7A", "Ana Silva", "Bruno Costa"}));
    // In this report the number column sorts and each row keeps its own number, unlike a
    // positional column, which would still read 1 to 4.
    ASSERT_TRUE(t.ClicaCabecalho(0));
    EXPECT_EQ(Coluna(t, 0), (QStringList{"4", "3", "2", "1"}));
    // Before the letters come the digits; upper case before lower case.
    ASSERT_TRUE(t.ClicaCabecalho(1));
    // The first click on the new heading sorted downwards; this second one turns it upwards.
    ASSERT_TRUE(t.ClicaCabecalho(1));
    EXPECT_EQ(Coluna(t, 1), (QStringList{"7A", "7A", "Ana Silva", "Bruno Costa"}));
    // linhas stays in the order the report was built in, whatever is shown. Each row carries the
    // kind and the name of the record it opens.
    EXPECT_EQ(t.linhas[0].abreTipo, ReportLinha::AbreTurma);
    EXPECT_EQ(t.linhas[2].abreTipo, ReportLinha::AbreDocente);
    EXPECT_EQ(t.linhas[2].abreNome, QStringLiteral("Ana Silva"));
}

// A teacher tied to the term only by a service, given a class after the load: his stored forbidden
// hour is his as it is of a teacher loaded with classes, and a lesson on it is listed.
TEST_F(RestricaoViewTest, AForbiddenHourOfATeacherWithOnlyAServiceAtLoad) {
    // These rows go in before AbreStore, because the point is what the load makes of a teacher who
    // has a service but no class.
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {3, "CD", "Carla Dias", "C", 22.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 2.0});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 2, 4, 0});
    AbreStore();
    // Without the teacher in memory the steps below would have nothing to work on, so the test
    // stops here.
    ASSERT_NE(P(3), nullptr);
    // The class is given only now, after the load has already dealt with the forbidden hours.
    ASSERT_TRUE(GravaDocentesDaDisciplina(tab.get(), T("7A"), QStringLiteral("POR (T)"), {3}));
    // Day 2, hour 4 is the forbidden cell stored above. Only this rule's weight is set next, so
    // exactly one row is expected.
    Coloca("7A", "POR", 2, 4);
    Peso(ParamOptimizacao::PesoDocTemposProib, 1);
    const ReportTable t = RestricaoView::Constroi(tab.get());
    EXPECT_EQ(Regras(t), QStringList{"Aula colocada em cima de uma proibição de docente"});
    EXPECT_EQ(Coluna(t, 1), QStringList{"Carla Dias"});
}
