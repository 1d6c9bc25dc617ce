// The report lists of the main menu over the current solution: lessons to place, lessons
// without room and overlapping, incomplete timetables, empty rooms, credits, assignments
// without teacher and the teachers with a duty.
#include "ReportsFixture.h"

#include "model/Epoca.h"
#include "reports/AulasSSalaView.h"
#include "reports/CAulasSobreView.h"
#include "reports/CSalasVaziasView.h"
#include "reports/CreditosView.h"
#include "reports/DiscSProfView.h"
#include "reports/HorIncView.h"
#include "reports/ListaDocHExtraView.h"
#include "reports/PAtribView.h"
#include "reports/ReportCsv.h"

#include <QTemporaryDir>

class ListasRelatorioTest : public ReportsFixture {
protected:
    // Teacher 1's hours per day: 8 hours a day, 2 time units an hour.
    void OitoHorasDuasUnidades() {
        Exec("UPDATE Epocas SET Numero_Horas=8, Tempos_Hora=2");
        for (int h = 7; h <= 8; ++h)
            Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
    }
    QByteArray Csv(const ReportTable& t) { return ReportCsv::Conteudo(t); }
};

TEST_F(ListasRelatorioTest, LessonsToPlaceCountTimeUnitsAndExportAsWindowsText) {
    Exec("UPDATE Epocas SET Tempos_Hora=2");
    Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=1.5 WHERE Disciplina='MAT'");
    Turma("9B");
    Turma("9ç");
    const QByteArray cabecalho("Aulas por Atribuir\r\nNo.;Turma;Disciplina;Tempos em Falta;\r\n");

    // Everything placed: the title and heading lines only.
    AbreStore();
    Coloca("7A", "MAT", 1, 1, 3);
    for (const char* turma : {"7A", "9B", "9ç"})
        Coloca(turma, "POR", 2, 1, 4);
    EXPECT_EQ(Csv(PAtribView::Constroi(tab.get())), cabecalho);

    // 2 units of 3 placed leave 1; 4 of 4, and 5 of 4, leave nothing to list.
    tab.reset();
    AbreStore();
    Coloca("7A", "MAT", 1, 1, 2);
    Coloca("7A", "POR", 2, 1, 4);
    Coloca("9B", "POR", 2, 1, 5);
    Coloca("9ç", "POR", 2, 1, 3);
    const ReportTable t = PAtribView::Constroi(tab.get());
    EXPECT_EQ(Coluna(t, 3), (QStringList{"1", "1"}));
    EXPECT_EQ(t.linhas[1].abreNome, QStringLiteral("9ç"));
    EXPECT_EQ(t.nomeExportacao, QStringLiteral("Aulas Por Atribuir"));
    EXPECT_EQ(Csv(t), cabecalho + QByteArray("1;7A;MAT (T);1;\r\n2;9\xe7;POR (T);1;\r\n"));
}

TEST_F(ListasRelatorioTest, LessonsWithoutRoomOneLinePerHourAndOverlapsByNumbers) {
    Turma("7B");
    Linha("AgrupamentoDisciplinas", "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
          {1, "G", "7B", "POR", "Teo", 0, 0});
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 2);
    Coloca("7A", "POR", 1, 4, 1, "S1");
    Coloca("7A", "MAT", 2, 3);
    Coloca("7A", "POR", 2, 3, 1, "S2");
    Coloca("7B", "POR", 3, 1);
    const ReportTable semSala = AulasSSalaView::Constroi(tab.get());
    EXPECT_EQ(Mostrada(semSala, 0), (QStringList{"1", "7A", "MAT (T)", "D1", "H2"}));
    EXPECT_EQ(Mostrada(semSala, 1), (QStringList{"2", "7A", "MAT (T)", "D1", "H3"}));
    EXPECT_EQ(Coluna(semSala, 3), (QStringList{"D1", "D1", "D2", "D3"}));
    EXPECT_EQ(Coluna(semSala, 1).last(), QStringLiteral("7B"));

    // The class cell (2, 3) holds two lessons of ungrouped subjects; the grouped 7B has none.
    Coloca("7B", "POR", 3, 1);
    const ReportTable sobre = CAulasSobreView::Constroi(tab.get());
    ASSERT_EQ(sobre.NumLinhasExibidas(), 2);
    EXPECT_EQ(Mostrada(sobre, 0).mid(1), (QStringList{"7A", "POR (T)", "2", "3"}));
    EXPECT_EQ(Coluna(sobre, 2), (QStringList{"POR (T)", "MAT (T)"}));
    EXPECT_FALSE(ReportTable(sobre).ClicaCabecalho(1));
    EXPECT_TRUE(
        Csv(sobre).startsWith("Lista de Aulas Sobrepostas\r\nNo.;Turma;Disciplina;Dia;Hora;\r\n1;7A;"));
    EXPECT_EQ(sobre.linhasTitulo, (QStringList{"Aulas Sobrepostas por Turma da Época: T1"}));
}

TEST_F(ListasRelatorioTest, IncompleteTimetablesCountTheHoursMissing) {
    OitoHorasDuasUnidades();
    Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=20 WHERE Disciplina='MAT'");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=20 WHERE Numero=1");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=1 WHERE Numero=2");
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.0});
    for (int contaHorasExtra : {0, 1}) {
        Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=?", {contaHorasExtra});
        AbreStore();
        for (int d = 1; d <= 4; ++d)
            Coloca("7A", "MAT", d, 1, 8);
        Coloca("7A", "MAT", 5, 1, 3);
        Coloca("7A", "POR", 5, 4, 2);
        // 35 units at 2 an hour are 17.5 of 20 hours; teacher 2's hour is complete. Counted extra
        // hours lower the hours missing by the support hours (2 units, 1 hour).
        const ReportTable t = HorIncView::Constroi(tab.get());
        EXPECT_EQ(Cabecalhos(t), (QStringList{"Código", "Nome", "Horas em Falta"}));
        EXPECT_EQ(Coluna(t, 0), (QStringList{"AS"}));
        EXPECT_EQ(Coluna(t, 2), (QStringList{contaHorasExtra ? "1.5" : "2.5"}));
        tab.reset();
    }
}

TEST_F(ListasRelatorioTest, CreditsAddTheFirstSupportKindsByNumber) {
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=3, Nome='Silva; Ana' WHERE Numero=1");
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Clube"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 5, "Direção"});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 2, 4.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 5, 8.0});
    for (int contaHorasExtra : {0, 1}) {
        Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=?", {contaHorasExtra});
        AbreStore();
        Coloca("7A", "MAT", 1, 1);
        ReportTable t = CreditosView::Constroi(tab.get());
        ASSERT_EQ(t.NumLinhasExibidas(), 2);
        // One hour taught of 3: -2.0 on screen, -2.00 on paper; with three kinds counted, keys 1
        // to 3 add (key 2's 4 hours), key 5 does not, though a kind has it.
        EXPECT_EQ(Mostrada(t, 0), (QStringList{"AS", "Silva; Ana", contaHorasExtra ? "2.0" : "-2.0"}));
        EXPECT_EQ(t.linhas[0].TextoImpresso(2), contaHorasExtra ? "2.00" : "-2.00");
        EXPECT_TRUE(Csv(t).contains("AS;\"Silva; Ana\";"));
        ASSERT_TRUE(t.ClicaCabecalho(2));
        EXPECT_EQ(Coluna(t, 0), (QStringList{"AS", "BC"}));
        ASSERT_TRUE(t.ClicaCabecalho(2));
        EXPECT_EQ(Coluna(t, 0), (QStringList{"BC", "AS"}));
        tab.reset();
    }
}

TEST_F(ListasRelatorioTest, AssignmentsNotFullyCoveredByTeachers) {
    Exec("UPDATE AtribuicaoDocentes SET Percentagem=50");
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {1, "7A", "MAT", "Teo", 0, 2, 50});
    Linha("Turmas", "Sigla Titulo", {"5B", "5B"});
    Atribuicao("5B", "MAT", {1});
    AbreStore();
    const ReportTable t = DiscSProfView::Constroi(tab.get());
    EXPECT_EQ(Coluna(t, 0), (QStringList{"5B", "7A"}));
    EXPECT_EQ(Coluna(t, 1), (QStringList{"MAT (T)", "POR (T)"}));
    EXPECT_EQ(Coluna(t, 2), (QStringList{"MAT", "POR"}));
}

TEST_F(ListasRelatorioTest, TeachersWithADutyListTheirRecordedHours) {
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 0.0});
    AbreStore();
    const ReportTable t = ListaDocHExtraView::Constroi(tab.get(), 1);
    EXPECT_EQ(t.titulo, QStringLiteral("Lista de Docentes com: Apoio"));
    ASSERT_EQ(t.NumLinhasExibidas(), 1);
    EXPECT_EQ(Mostrada(t, 0), (QStringList{"1", "AS", "Ana Silva", "0.0 H"}));
    EXPECT_EQ(t.colunas[2].CabecalhoImpresso(), QStringLiteral("Nome"));
    EXPECT_TRUE(Csv(t).startsWith("Lista de Docentes com cargo: Apoio\r\n"));
    EXPECT_EQ(ListaDocHExtraView::Constroi(tab.get(), -1).NumLinhasExibidas(), 0);
}

// The lists whose figures follow the timetables keep the lines they opened with; a lesson deleted
// and a duty's hours changed afterwards show at the refill after a sort, in the export of what is
// shown, and on paper. A teacher gone since is left out, found by number at that moment.
TEST_F(ListasRelatorioTest, ListsThatFollowTheTermComputeAgainAtTheRefillAndOnPaper) {
    Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=0");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=6 WHERE Numero=1");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=2 WHERE Numero=2");
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 2, 1, 1.0});
    AbreStore();
    // Ana teaches 4 of her 6 hours (MAT lacks 1 of its 5), Bruno 2 of 2.
    Coloca("7A", "MAT", 1, 1, 2);
    Coloca("7A", "MAT", 2, 1, 2);
    Coloca("7A", "POR", 1, 3);
    Coloca("7A", "POR", 2, 3);
    const struct Caso {
        const char* nome;
        ReportTable tabela;
        int coluna;
        QStringList antes;
        // After the change, on screen (the refill after a sort, descending first) and on paper;
        // then with Ana gone.
        QStringList depois;
        QStringList impressos;
        QStringList semAna;
    } casos[] = {
        {"Horários Incompletos", HorIncView::Constroi(tab.get()), 2, {"2.0"}, {"3.0"}, {"3.0"}, {}},
        {"Créditos",
         CreditosView::Constroi(tab.get()),
         2,
         {"-2.0", "0.0"},
         {"0.0", "-3.0"},
         {"0.00", "-3.00"},
         {"0.0"}},
        {"Aulas por Atribuir", PAtribView::Constroi(tab.get()), 3, {"1"}, {"2"}, {"2"}, {"2"}},
        {"Docentes com Cargos",
         ListaDocHExtraView::Constroi(tab.get(), 1),
         3,
         {"2.0 H", "1.0 H"},
         {"5.0", "1.0"},
         {"5.0 H", "1.0 H"},
         {"1.0"}},
    };
    // MAT's first hour on day 1 goes; Ana's duty grows to 5 hours.
    ASSERT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 1, 1, true, false));
    P(1)->ClearHorasDisc();
    P(1)->AddHorasDisc(1, 5.0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ReportTable t = c.tabela;
        EXPECT_EQ(Coluna(t, c.coluna), c.antes);
        // Until the list is refilled, the export writes what is shown.
        EXPECT_TRUE(Csv(t).contains(c.antes.first().toLatin1() + ";\r\n"));
        ASSERT_TRUE(t.ClicaCabecalho(c.coluna, tab.get()));
        EXPECT_EQ(Coluna(t, c.coluna), c.depois);
        for (const QString& texto : c.depois)
            EXPECT_TRUE(Csv(t).contains(";" + texto.toLatin1() + ";\r\n")) << texto.toStdString();
        // The printout computes its lines again; the list keeps what it shows.
        const ReportTable impressa = t.ParaImprimir(tab.get());
        QStringList impressos;
        for (int linha : impressa.LinhasExibidas())
            impressos << impressa.linhas[static_cast<size_t>(linha)].TextoImpresso(c.coluna);
        EXPECT_EQ(impressos, c.impressos);
        EXPECT_EQ(Coluna(impressa, 0), Coluna(t, 0));
    }
    // Ana's timetable goes from the solution: the next refill and the printout leave her out,
    // and a running number counts the lines left.
    tab->GetSolucao()->RemoveProfessorHorario(P(1));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ReportTable t = c.tabela;
        ASSERT_TRUE(t.ClicaCabecalho(c.coluna, tab.get()));
        EXPECT_EQ(Coluna(t, c.coluna), c.semAna);
        EXPECT_EQ(Coluna(t.ParaImprimir(tab.get()), c.coluna).size(), c.semAna.size());
        if (!t.primeiraColunaOrdena && !c.semAna.isEmpty()) {
            EXPECT_EQ(Coluna(t, 0).first(), QStringLiteral("1"));
        }
    }
}

// A sort orders the lines by the figures the refill shows, not by those shown before it: Bruno
// lacked more hours than Ana until two of hers went.
TEST_F(ListasRelatorioTest, ASortOrdersByTheFiguresOfTheMoment) {
    Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=0");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=6 WHERE Numero=1");
    Exec("UPDATE Docentes SET Numero_Horas_Contratadas=4.5 WHERE Numero=2");
    AbreStore();
    Coloca("7A", "MAT", 1, 1, 2);
    Coloca("7A", "MAT", 2, 1, 2);
    Coloca("7A", "POR", 1, 3);
    Coloca("7A", "POR", 2, 3);
    ReportTable t = HorIncView::Constroi(tab.get());
    EXPECT_EQ(Coluna(t, 2), (QStringList{"2.0", "2.5"}));
    ASSERT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 1, 1, true, false));
    ASSERT_TRUE(t.ClicaCabecalho(2, tab.get()));
    EXPECT_EQ(Coluna(t, 0), (QStringList{"AS", "BC"}));
    EXPECT_EQ(Coluna(t, 2), (QStringList{"3.0", "2.5"}));
    ASSERT_TRUE(t.ClicaCabecalho(2, tab.get()));
    EXPECT_EQ(Coluna(t, 2), (QStringList{"2.5", "3.0"}));
}

TEST_F(ListasRelatorioTest, EmptyRoomsDuringASpan) {
    Linha("Salas", "Sigla Tipo Capacidade", {"S3", "N", 8});
    struct Caso {
        const char* marca;
        int dia, hora;
        QStringList salas;
    } casos[] = {
        {"aula", 2, 3, {"S2", "S3"}},       {"aula", 2, 2, {"S1", "S2", "S3"}},
        {"aula", 2, 5, {"S1", "S2", "S3"}}, {"proibida", 2, 4, {"S2", "S3"}},
        {"reservada", 2, 4, {"S2", "S3"}},  {"aula", 3, 3, {"S1", "S2", "S3"}},
    };
    for (const Caso& c : casos) {
        AbreStore();
        const QString marca = QString::fromLatin1(c.marca);
        if (marca == QStringLiteral("aula"))
            Coloca("7A", "MAT", c.dia, c.hora, 1, "S1");
        else if (marca == QStringLiteral("proibida"))
            S("S1")->SetProibicao(c.dia, c.hora);
        else
            S("S1")->InsertReserva(c.dia, c.hora, QStringLiteral("Reunião"));
        const ReportTable t = CSalasVaziasView::Constroi(tab.get(), 2, 3, 4);
        EXPECT_EQ(Coluna(t, 1), c.salas) << c.marca << " " << c.dia << "," << c.hora;
        tab.reset();
    }
    AbreStore();
    ReportTable t = CSalasVaziasView::Constroi(tab.get(), 1, 2, 2);
    EXPECT_EQ(t.titulo, QStringLiteral("Salas Vazias em D1 de H2 até H2"));
    EXPECT_EQ(t.linhasTitulo, (QStringList{"Salas vazias durante D1 de H2 até H2 da Época: T1"}));
    EXPECT_TRUE(
        Csv(t).startsWith("Salas vazias durante D1 de H2 at\xe9 H2\r\nNo.;Sala;Tipo;Capacidade;\r\n"));
    ASSERT_TRUE(t.ClicaCabecalho(3));
    ASSERT_TRUE(t.ClicaCabecalho(3));
    EXPECT_EQ(Coluna(t, 3), (QStringList{"8", "30", "30"}));
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(t.linhas[2].abreTipo, ReportLinha::AbreSala);
    // The dialog's choice: the chosen item, else the first of its text; a text of none is 0.
    const QStringList dias{"Seg", "Ter", "Seg"};
    EXPECT_EQ(CSalasVaziasView::Posicao(dias, QStringLiteral("Seg"), 2), 3);
    EXPECT_EQ(CSalasVaziasView::Posicao(dias, QStringLiteral("seg"), 1), 1);
    EXPECT_EQ(CSalasVaziasView::Posicao(dias, QStringLiteral("Qua"), 0), 0);
    // A span outside the term lists no room.
    EXPECT_EQ(CSalasVaziasView::Constroi(tab.get(), 6, 1, 1).NumLinhasExibidas(), 0);
    EXPECT_EQ(CSalasVaziasView::Constroi(tab.get(), 1, 0, 2).NumLinhasExibidas(), 0);
}
