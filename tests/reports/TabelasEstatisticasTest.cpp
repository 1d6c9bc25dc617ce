// The table lists of the record forms, the data-problem list and the term's statistics.
#include "ReportsFixture.h"

#include "reports/BugDataLista.h"
#include "reports/EstatisticasEpoca.h"
#include "reports/ListaCursosView.h"
#include "reports/ListaDocView.h"
#include "reports/ListaEpocaView.h"
#include "reports/ListaSalaView.h"
#include "reports/ListaTurmaView.h"
#include "reports/ReportCsv.h"

class TabelasEstatisticasTest : public ReportsFixture {};

TEST_F(TabelasEstatisticasTest, TableListsFilterAndKeepTheirRunningNumber) {
    // All the rows are written before AbreStore, since the lists are built from the opened store.
    Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
    Exec("UPDATE Docentes SET IDGrupo=1 WHERE Numero=2");
    // Added last but listed first, ahead of S1 and S2. The capacities 100, 8 and 20 tell a number
    // sort from a text sort, which would put "100" and "20" before "8".
    Linha("Salas", "Sigla Tipo Capacidade", {"S0", "N", 100});
    Exec("UPDATE Salas SET Capacidade=8 WHERE Sigla='S1'");
    Exec("UPDATE Salas SET Capacidade=20 WHERE Sigla='S2'");
    Linha("Cursos", "Codigo Sigla Designacao", {1, "CC", "Curso C"});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "7A", 7});
    Linha("Turmas", "Sigla Titulo", {"7B", "Sem plano"});
    AbreStore();

    SFiltrosLista f;
    ReportTable docentes = ListaDocView::Constroi(tab.get(), f);
    EXPECT_EQ(Coluna(docentes, 1), (QStringList{"AS", "BC"}));
    EXPECT_EQ(docentes.linhasTitulo, (QStringList{"Tabela - Docentes"}));
    f.grupo = QStringLiteral("G1");
    docentes = ListaDocView::Constroi(tab.get(), f);
    // The running number is given after filtering: this teacher is second in the full list but
    // reads 1 here.
    EXPECT_EQ(Mostrada(docentes, 0), (QStringList{"1", "BC", "Bruno Costa", "C", "G1", "", "0.0"}));
    ASSERT_EQ(docentes.NumLinhasExibidas(), 1);

    ReportTable salas = ListaSalaView::Constroi(tab.get(), SFiltrosLista());
    EXPECT_EQ(Coluna(salas, 4), (QStringList{"100", "8", "20"}));
    ASSERT_TRUE(salas.ClicaCabecalho(4));
    // The second click turns the downward sort of the first into an upward one.
    ASSERT_TRUE(salas.ClicaCabecalho(4));
    EXPECT_EQ(Coluna(salas, 4), (QStringList{"8", "20", "100"}));
    // The shown number is the place, so it still reads 1, 2, 3 after the sort.
    EXPECT_EQ(Coluna(salas, 0), (QStringList{"1", "2", "3"}));
    // On paper each line keeps its own number.
    EXPECT_EQ(salas.linhas[static_cast<size_t>(salas.LinhasExibidas()[0])].TextoImpresso(0),
              QStringLiteral("2"));
    // The export follows the screen: S1 goes out as 1, not with its stored 2. The literal is split
    // because the d after \xf3 would be read as part of the escape.
    EXPECT_TRUE(ReportCsv::Conteudo(salas).startsWith("Registo;Sigla;C\xf3"
                                                      "digo;Tipo Sala;Capacidade;\r\n1;S1;"));

    SFiltrosLista turmas;
    const ReportTable t = ListaTurmaView::Constroi(tab.get(), turmas);
    // Course and year come from the plan row written above; 7B has no such row, and is listed with
    // both blank.
    EXPECT_EQ(Mostrada(t, 0), (QStringList{"1", "7A", "Sétimo A", "CC", "7"}));
    EXPECT_EQ(Mostrada(t, 1), (QStringList{"2", "7B", "Sem plano", "", ""}));
    // An unknown term gives an empty list; it is not taken as no filter.
    turmas.epoca = QStringLiteral("XX");
    EXPECT_EQ(ListaTurmaView::Constroi(tab.get(), turmas).NumLinhasExibidas(), 0);
    turmas.epoca.clear();
    turmas.curso = QStringLiteral("CC");
    EXPECT_EQ(Coluna(ListaTurmaView::Constroi(tab.get(), turmas), 1), (QStringList{"7A"}));
    // This word works like an empty filter: 7A is listed although it has a course.
    turmas.curso = QStringLiteral("Nenhum");
    EXPECT_EQ(ListaTurmaView::Constroi(tab.get(), turmas).NumLinhasExibidas(), 2);

    // The limits are typed texts that count records from 0, both ends included. From 1 to 1 is
    // therefore S1, the second of S0, S1 and S2, although the running number on screen starts at
    // 1.
    SFiltrosLista intervalo;
    intervalo.primeira = QStringLiteral("1");
    intervalo.ultima = QStringLiteral("1");
    EXPECT_EQ(Coluna(ListaSalaView::Constroi(tab.get(), intervalo), 1), (QStringList{"S1"}));
    // A last record past every int is past the last one, not record 0; a first one past it lists
    // nothing.
    const QStringList todas = Coluna(ListaSalaView::Constroi(tab.get(), SFiltrosLista()), 1);
    intervalo.primeira = QStringLiteral("0");
    // Greater than 2147483647, the largest 32-bit int. A conversion that fell back to 0 would
    // leave only the first room here, and as a first record would list them all.
    intervalo.ultima = QStringLiteral("99999999999");
    EXPECT_EQ(Coluna(ListaSalaView::Constroi(tab.get(), intervalo), 1), todas);
    intervalo.primeira = QStringLiteral("99999999999");
    EXPECT_EQ(ListaSalaView::Constroi(tab.get(), intervalo).NumLinhasExibidas(), 0);
    intervalo.primeira = QStringLiteral("1");
    intervalo.ultima = QStringLiteral("1");
    intervalo.sigla = QStringLiteral("nada");
    const ReportTable vazia = ListaCursosView::Constroi(tab.get(), intervalo);
    EXPECT_EQ(vazia.NumLinhasExibidas(), 0);
    // A list without rows still exports its headings. No title line comes before them, unlike a
    // table with tituloExportacao set.
    EXPECT_EQ(ReportCsv::Conteudo(vazia), QByteArray("Registo;Sigla;Designa\xe7\xe3o;C\xf3"
                                                     "digo;\r\n"));
}

TEST_F(TabelasEstatisticasTest, TermsSortByStartDate) {
    // Terms 2 and 3 start before and after T1, so neither the order of insertion nor that of the
    // codes is the order of the dates.
    Epoca(2, QStringLiteral("A2"), QDate(2023, 9, 1), 0, 5, 6);
    Epoca(3, QStringLiteral("B3"), QDate(2025, 2, 1), 0, 5, 6);
    AbreStore();
    ReportTable t = ListaEpocaView::Constroi(tab.get(), SFiltrosLista());
    ASSERT_EQ(t.NumLinhasExibidas(), 3);
    t.Ordena(2, true);
    // Compared as text, "01 / 02 / 2025" would go before "01 / 09 / 2023"; as dates, 2023 comes
    // first.
    EXPECT_EQ(Coluna(t, 2), (QStringList{"01 / 09 / 2023", "16 / 09 / 2024", "01 / 02 / 2025"}));
    t.Ordena(2, false);
    EXPECT_EQ(Coluna(t, 1), (QStringList{"B3", "T1", "A2"}));
    SFiltrosLista f;
    // The filter is typed without the blanks that the list shows around the slashes, and still
    // matches.
    f.data = QStringLiteral("16/09/2024");
    EXPECT_EQ(Coluna(ListaEpocaView::Constroi(tab.get(), f), 1), (QStringList{"T1"}));
}

TEST_F(TabelasEstatisticasTest, DataProblemsInRecordOrderWithTheHighlightedOnes) {
    // Out of record order, with B twice: x must stay before z after the sort. The 1 in the second
    // row marks it as highlighted.
    const std::vector<BugData> linhas{{"B", "x", 0}, {"A", "y", 1}, {"B", "z", 0}};
    // The first text is the title, the second the name for the export; the file name checked below
    // comes from the second.
    ReportTable t = BugDataLista::Constroi(nullptr, linhas,
                                           {QStringLiteral("Erros encontrados na junção da época: T2"),
                                            QStringLiteral("Erros na junção da época T2")});
    EXPECT_EQ(Coluna(t, 0), (QStringList{"A", "B", "B"}));
    EXPECT_EQ(Coluna(t, 1), (QStringList{"y", "x", "z"}));
    EXPECT_EQ(Cabecalhos(t), (QStringList{"Registo", "Descrição do erro"}));
    // Index 1 is the row for A as it was given, although it is shown first: the sort changes only
    // the shown order, and the colour stays with its row.
    EXPECT_EQ(t.linhas[1].cor, QColor(128, 37, 0));
    EXPECT_FALSE(t.linhas[0].cor.isValid());
    EXPECT_EQ(ReportCsv::NomeProposto(t), QStringLiteral("Erros na junção da época T2.csv"));
    // The list opens sorted upwards by record, so this click turns it: both Bs, still x before z,
    // then A.
    ASSERT_TRUE(t.ClicaCabecalho(0));
    EXPECT_EQ(Coluna(t, 1), (QStringList{"x", "z", "y"}));
    EXPECT_EQ(BugDataLista::Constroi(nullptr, {}).titulo, QStringLiteral("Registos alterados"));
}

TEST_F(TabelasEstatisticasTest, StatisticsCountTheStoredTimetable) {
    // 5 days of 8 hours make the 40 cells counted below. The small school has only 6 hours, so the
    // loop adds rows for hours 7 and 8.
    Exec("UPDATE Epocas SET Numero_Horas=8");
    for (int h = 7; h <= 8; ++h)
        Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
    Linha("Turmas", "Sigla Titulo", {"7B", "7B"});
    Atribuicao(QStringLiteral("7B"), QStringLiteral("POR"), {});
    for (const auto& [dia, hora] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}})
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", dia, hora, 0});
    Aula("7A", "MAT", 5, 1);
    Aula("7A", "MAT", 5, 2);
    AbreStore();
    // An edit not saved: a lesson placed in memory only.
    Coloca("7A", "POR", 3, 5);
    EstatisticasEpoca e;
    ASSERT_TRUE(e.Conta(tab.get()));
    EXPECT_EQ(e.turmas.registos, 1);
    // The 4 forbidden cells are taken from the 40, but the 2 occupied ones are not.
    EXPECT_EQ(e.turmas.livres, 40 - 4);
    // Only the two stored lessons of day 5 count; the POR placed in memory would make it 3.
    EXPECT_EQ(e.turmas.ocupados, 2);
    // MAT and POR of 7A, and POR of 7B, which has no lesson.
    EXPECT_EQ(e.disciplinas.registos, 3);
    EXPECT_EQ(e.disciplinas.ocupados, 2);
    EXPECT_EQ(e.docentes.registos, 2);
    EXPECT_EQ(e.docentes.ocupados, 2);
    // Both lessons are on the same day.
    EXPECT_EQ(e.docentes.dias, 1);
    EXPECT_EQ(e.salas.registos, 2);
    // Neither stored lesson was given a room, so both still have one to get.
    EXPECT_EQ(e.salas.porColocar, 2);
    EXPECT_EQ(e.salas.duracao, 2);
    // Counting must not reload or reset the open timetable: the unsaved lesson and its changed
    // mark are both still there.
    EXPECT_EQ(Celula("7A", 3, 5), QStringLiteral("POR"));
    EXPECT_TRUE(T("7A")->GetGrelha()->IsAlterado());
}

// A stored row that the term's load leaves out is left out of the count too, and said; the rest
// is counted. A load that cannot read the lessons counts nothing and says why.
TEST_F(TabelasEstatisticasTest, StatisticsCountWhatLoadsAndSayWhatWasLeftOut) {
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 2);
    // This row names a class that does not exist, and the next one a day outside the 5-day grid.
    // Both are written before the load, which has to pass over them.
    Aula(QStringLiteral("9Z"), QStringLiteral("MAT"), 2, 2);
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 9, 1);
    AbreStore();
    EstatisticasEpoca e;
    ASSERT_TRUE(e.Conta(tab.get()));
    EXPECT_EQ(e.turmas.registos, 1);
    EXPECT_EQ(e.turmas.ocupados, 2);
    EXPECT_EQ(e.disciplinas.ocupados, 2);
    EXPECT_EQ(e.docentes.ocupados, 2);
    EXPECT_EQ(e.salas.porColocar, 2);
    // Four rows are stored and two are counted; each of the other two has its own reason.
    EXPECT_EQ(e.aulasIgnoradas, 2);
    EXPECT_EQ(e.motivosIgnoradas.size(), 2);
    EXPECT_TRUE(e.motivosIgnoradas.contains(QStringLiteral("Turma: 9Z inexistente. Tem aulas atribuidas.")));
    EXPECT_TRUE(
        e.motivosIgnoradas.contains(QStringLiteral("Aula fora da grelha horária: 7A, dia 9, hora 1.")));
    // Only the start is compared, so the order of the reasons is left open.
    EXPECT_TRUE(e.Nota().startsWith(QStringLiteral("2 aulas guardadas não foram contadas:\n")))
        << e.Nota().toStdString();
    EXPECT_TRUE(e.semFiguras.isEmpty());

    // With the table renamed, reading the lessons fails, which is not the same as finding none.
    Exec("ALTER TABLE Aulas RENAME TO AulasGuardadas");
    EXPECT_FALSE(e.Conta(tab.get()));
    // The same object is used again: the figures of the earlier count must be cleared, not left
    // beside a failure.
    EXPECT_EQ(e.turmas.registos, 0);
    EXPECT_EQ(
        e.Nota(),
        QStringLiteral("Não foi possível ler as aulas guardadas da época: as figuras não foram contadas."));
    EstatisticasEpoca semEpoca;
    // No open term is a third outcome, with its own note.
    EXPECT_FALSE(semEpoca.Conta(nullptr));
    EXPECT_EQ(semEpoca.Nota(), QStringLiteral("Não há época aberta: não há figuras a contar."));
}
