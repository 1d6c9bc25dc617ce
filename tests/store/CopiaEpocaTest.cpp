// Term tables: per-table copies, name tables and definitions, week day names, end marks, the
// term copy and the preference copies.
#include "OperacoesFixture.h"

#include "model/Sala.h"
#include "model/Turma.h"
#include "platform/DateTime.h"
#include "platform/TrcLogger.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

// Runs the store's copy and clean-up operations against a real SQL database and checks that tables
// and loaded objects agree afterwards. Each test seeds rows, opens the store with AbreStore, calls
// an operation on tab and then reads the tables back, in places next to the objects of terms,
// classes or rooms. SetUp adds the second term that the term copies write to, with data of its own
// that a copy must replace or, when it fails, leave alone. Messages and questions end up in msg,
// where a test also sets the answer. Failures are forced with SQL triggers, and Conteudo, taken
// before and after, shows whether anything moved.
class CopiaEpocaTest : public OperacoesFixture {
protected:
    // Term 2 ("T2", from January) with its own day names under index 2 and an assignment of POR.
    void SetUp() override {
        OperacoesFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        // The NumEpoca column of Dias holds this index, not the number of a term. Both are 2 here,
        // but a term can point at the names of another, as term 2 does after a full copy.
        Exec("UPDATE Epocas SET IndiceTabNomeDias=2 WHERE NumEpoca=2");
        // Dia1 to Dia5 differ from the D1 that term 1 shows, so a test can tell whose names a term
        // is reading.
        for (int d = 1; d <= 5; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {2, d, QStringLiteral("Dia%1").arg(d)});
        Atribuicao(QStringLiteral("7A"), QStringLiteral("POR"), {1, 1}, 2);
    }
    static TabHora::PartesCopia Todas() {
        // Each part is switched on with 1 and the meetings are then switched off, so the fill has
        // to come first.
        TabHora::PartesCopia p;
        p.fill(1);
        p[TabHora::PARTE_REUNIOES] = 0;
        return p;
    }
    // Fits only tables whose NumEpoca is the number of a term. Dias is keyed by a names index, so
    // Conteudo counts it through Count with its own condition.
    long long Linhas(const char* tabela, int epoca) {
        return Count(QString::fromLatin1(tabela), QStringLiteral("NumEpoca=?"), {epoca});
    }
    // Every row of term n in the per-term tables, as text: what a failed operation must leave.
    QStringList Conteudo(int n) {
        // Builds eight strings: six of the form table:count, then the day-names index of the term
        // and a count of Dias. Two snapshots are equal only if each count and the index are equal.
        QStringList linhas;
        for (const char* t : {"AtribuicaoDisciplinas", "DuracaoAulas", "Aulas", "LegendaTurmas",
                              "ProibicaoTurmas", "AtribuicaoDocentes"})
            linhas << QStringLiteral("%1:%2").arg(QLatin1String(t)).arg(Linhas(t, n));
        linhas << Scalar(QStringLiteral("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=?"), {n})
                      .toString();
        // Counts index 2 whatever n is, because that is the index SetUp gave to term 2.
        linhas << QString::number(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=2")));
        return linhas;
    }
};

TEST_F(CopiaEpocaTest, CopiasPorTabela) {
    AbreStore();
    DiscAtrib* mat = D("7A", "MAT");
    // Differs from the 5 hours seeded for MAT, so the 2.5 read back from term 2 shows that the
    // copy takes the assignment as it stands now.
    mat->SetHorasMax(2.5);
    TEpoca* t2 = tab->GetEpoca(2);
    ASSERT_TRUE(tab->CopiaDiscTurma(mat, t2));
    ASSERT_TRUE(tab->CopiaDuracaoAulas(mat, t2));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT HorasMax FROM AtribuicaoDisciplinas WHERE NumEpoca=2 AND "
                                           "Disciplina='MAT'"))
                         .toDouble(),
                     2.5);
    // The inner query sorts by NumAula because group_concat promises no order of its own. The text
    // reads as lesson:duration, so lessons 1 and 2 last two units and lesson 3 lasts one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NumAula || ':' || DuracaoAula) FROM (SELECT * FROM "
                                    "DuracaoAulas WHERE NumEpoca=2 AND Disciplina='MAT' ORDER BY NumAula)"))
                  .toString(),
              QStringLiteral("1:2,2:2,3:1"));
    // A second copy replaces, never adds.
    ASSERT_TRUE(tab->CopiaDuracaoAulas(mat, t2));
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), QStringLiteral("NumEpoca=2 AND Disciplina='MAT'")), 3);

    Linha("AtribuicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax NumAulas",
          {1, "7A", "MAT", "Pra", 2, 1.0, 1});
    // The row was inserted without a NomeTurno, so the division number stands in for the name.
    // Division 0 below gives an empty name instead, and so does a lesson type without a row.
    EXPECT_EQ(tab->GetNomeTurno(1, QStringLiteral("7A"), QStringLiteral("MAT"), QStringLiteral("Pra"), 2),
              QStringLiteral("2"));
    EXPECT_EQ(tab->GetNomeTurno(1, QStringLiteral("7A"), QStringLiteral("MAT"), QStringLiteral("Teo"), 0),
              QString());
    EXPECT_EQ(tab->GetNomeTurno(1, QStringLiteral("7A"), QStringLiteral("MAT"), QStringLiteral("Lab"), 1),
              QString());

    // A failing insert keeps the target's old rows.
    Exec(
        "CREATE TRIGGER falha BEFORE INSERT ON DuracaoAulas BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    // The trigger rejects the first new row. Three rows must still be there afterwards, so
    // removing the old rows and writing the new ones has to succeed or be undone as one unit.
    EXPECT_FALSE(tab->CopiaDuracaoAulas(mat, t2));
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), QStringLiteral("NumEpoca=2 AND Disciplina='MAT'")), 3);
    EXPECT_EQ(msg->erros.size(), 1);
}

TEST_F(CopiaEpocaTest, TabelasDeNomesEDefinicao) {
    Linha("Dias", "NumEpoca NumDia NomeDia", {4, 1, "X"});
    Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 1, 1, 1, 1});
    // A week of term 1 with its own day names (index 5) and an extra-hour table of its own (7).
    Linha("Epocas",
          "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas IDPai IndiceTabNomeDias IndiceTabNomeHoras "
          "IndiceTabNomeHorasExtra",
          {3, "Semana_01", 45551, 5, 4, 1, 5, 1, 7});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {7, 1, "Velha"});
    AbreStore();
    // Dias has rows under 1, 2 and 4, so the answer is the first gap, 3, and not 5, the number
    // after the highest.
    EXPECT_EQ(tab->GetNovoIndiceTabNomeDias(), 3);
    EXPECT_EQ(tab->GetEpocaTabNomeHoras(1), 3);
    // No term uses hour names 9, and 0 is the answer for that.
    EXPECT_EQ(tab->GetEpocaTabNomeHoras(9), 0);
    EXPECT_TRUE(tab->LeGrelhaEpoca());

    // Days named after the calendar, under a new index.
    const int indice = tab->CriaDiasEpoca(CDateTime(2025, 4, 30), 5);
    EXPECT_EQ(indice, 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT group_concat(NomeDia, ',') FROM (SELECT NomeDia FROM Dias WHERE "
                                    "NumEpoca=3 ORDER BY NumDia)"))
                  .toString(),
              QStringLiteral("30 / 04,01 / 05,02 / 05,03 / 05,04 / 05"));

    // The current term's definition reaches its week, which keeps its day names.
    TEpoca* t1 = tab->GetEpoca(1);
    t1->SetNumero_Horas(0);
    t1->SetTitulo(QStringLiteral("Horário"));
    t1->SetDuracao_Almoco(2);
    tab->GravaEpocaActual();
    // The joined text reads as 0 hours, title Horário, day-names index 5 and lunch length 2. In
    // SQL a NULL in any of the four would make the whole text NULL, so a zero has to be stored as
    // 0.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Numero_Horas || Titulo || IndiceTabNomeDias || Duracao_Almoco FROM "
                              "Epocas WHERE NumEpoca=3"))
            .toString(),
        QStringLiteral("0Horário52"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Numero_Horas FROM Epocas WHERE NumEpoca=1")).toInt(), 0);

    // The week takes the term's definition: its own extra-hour table goes, nobody else used it.
    TEpoca* semana = t1->GetSemana(3, 1);
    ASSERT_NE(semana, nullptr);
    t1->SetNumero_Horas(6);
    ASSERT_TRUE(tab->CopiaDefinicaoEpoca(t1, semana));
    EXPECT_EQ(Count(QStringLiteral("HorasExtra"), QStringLiteral("NumEpoca=7")), 0);
    EXPECT_EQ(semana->GetNumero_Horas(), 6);
    // The day-names index is the exception in this copy: hours and extra-hour index now come from
    // the term, while the week keeps its 5.
    EXPECT_EQ(semana->GetIndiceTabNomeDias(), 5);
    EXPECT_EQ(semana->GetIndiceTabNomeHorasExtra(), 1);
    // Shared extra hours stay.
    Exec("UPDATE Epocas SET IndiceTabNomeHorasExtra=1 WHERE NumEpoca=2");
    // After the copy above the week uses extra hours 1, which term 1 uses as well. Replacing the
    // week's definition again must therefore not delete that row, unlike table 7.
    ASSERT_TRUE(tab->CopiaDefinicaoEpoca(tab->GetEpoca(2), semana));
    EXPECT_EQ(Count(QStringLiteral("HorasExtra"), QStringLiteral("NumEpoca=1")), 1);
}

// Clearing end marks for a term reaches only what the term uses. 7A is taught in term 1 and its
// lesson is in S1, so both lose their mark; 9Z and S2 have no rows there and keep 5.
TEST_F(CopiaEpocaTest, LimpaFimDasTurmasDaEpoca) {
    Epoca(5, QStringLiteral("T5"), QDate(2025, 6, 1), 0, 5, 6);
    Exec("UPDATE Turmas SET Epoca_Fim=5 WHERE Sigla='7A'");
    Linha("Turmas", "Sigla Titulo Epoca_Fim", {"9Z", "Nono Z", 5});
    Exec("UPDATE Salas SET Epoca_Fim=5");
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S1"));
    AbreStore();
    EXPECT_TRUE(tab->LimpaFimTurmas(1));
    EXPECT_TRUE(tab->LimpaFimSalas(1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='7A'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='9Z'")).toInt(), 5);
    // The loaded class has to follow the table: a stored 0 corresponds to a null end term in
    // memory.
    EXPECT_EQ(tab->GetTurma(QStringLiteral("7A"))->GetEpocaFim(), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Salas WHERE Sigla='S1'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Salas WHERE Sigla='S2'")).toInt(), 5);
}

TEST_F(CopiaEpocaTest, CopiaDeEpocaRecusas) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=2");
    Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
    AbreStore();
    const QStringList antes = Conteudo(2);
    tab->CopiaEpoca(1, 1, Todas());
    // Copying a term onto itself ends silently, with neither an error nor a question.
    EXPECT_TRUE(msg->eventos.isEmpty());
    tab->CopiaEpoca(1, 2, Todas());
    // The refusal is the only event so far, so a consolidated target is turned down before any
    // question is asked.
    EXPECT_EQ(msg->eventos, QStringList{QStringLiteral("E Impossivel copiar.  Época Consolidada. ")});
    tab->CopiaEpoca(3, 1, Todas());
    // For the current term the order is different: the question comes first and the refusal
    // follows the answer. This is also the first question of the test.
    EXPECT_EQ(msg->perguntas.size(), 1);
    EXPECT_EQ(msg->erros.back(), QStringLiteral("Impossivel apagar. Época corrente."));
    tab->CopiaEpoca(1, 42, Todas());
    EXPECT_EQ(msg->erros.back(), QStringLiteral("Época desconhecida.  Impossivel copiar. "));
    msg->resposta = IDNO;
    tab->CopiaEpoca(1, 3, Todas());
    // Term 3 had no assignments, so a zero here means that the answer IDNO stopped the copy before
    // it wrote them.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", 3), 0);
    EXPECT_EQ(Conteudo(2), antes);
}

TEST_F(CopiaEpocaTest, CopiaDeEpoca) {
    // Source term 1: an extra lesson of an assignment term 1 lacks, a legend of a class without
    // assignments, a room ended before the target, and its own names.
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S2"));
    Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 1, QStringLiteral("S1"));
    // Term 1 has no assignment of EV, so this lesson has nothing to belong to in the target and
    // must not arrive there.
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7A", "EV", "Teo", 0, 3, 1, "S1", 0});
    Linha("Turmas", "Sigla Titulo", {"9Z", "Nono Z"});
    Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "9Z", 1, 1, 0});
    Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "7A", 1, 1, 0});
    Linha("AtribuicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax NumAulas",
          {1, "7A", "MAT", "Pra", 2, 1.0, 1});
    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
          {1, "7A", "MAT", "Pra", 2, 1, 1});
    Exec("UPDATE Salas SET Epoca_Fim=1 WHERE Sigla='S2'");
    // The source starts lunch at 0 and the target, in the next statement, at 3. A copy that
    // skipped zeros would leave the 3 behind.
    Exec("UPDATE Epocas SET Titulo='Fonte', Inicio_Almoco=0, Numero_Horas=6 WHERE NumEpoca=1");
    Exec("UPDATE Epocas SET Inicio_Almoco=3 WHERE NumEpoca=2");
    AbreStore();
    // Drops whatever opening the store reported, so the check after the copy speaks for the copy
    // alone.
    msg->erros.clear();
    QTemporaryDir pasta;
    CTrcLogger::SetLogDir(pasta.path().toStdString());
    CTrcLogger::SetNamePostfix("COPIA");
    CTrcLogger::SetTraceLevel(3);
    CTrcLogger::SetLogActive(true);
    // Fetched before the copy and read after it, so the copy has to update this object in place
    // and not put another in its stead.
    TEpoca* t2 = tab->GetEpoca(2);
    tab->CopiaEpoca(1, 2, Todas());
    EXPECT_TRUE(msg->erros.isEmpty());
    // Buffered lines must reach the file before it is opened for reading.
    CTrcLogger::Flush();
    std::ifstream in(CTrcLogger::GetLogPath());
    std::stringstream registo;
    registo << in.rdbuf();
    // Points the logger away from the temporary directory, which is deleted when pasta goes out of
    // scope.
    CTrcLogger::SetLogDir("");
    // The legend of a class without assignments is logged; the dropped lesson is not.
    EXPECT_NE(registo.str().find(
                  "Tabhora::CopiaTabelasEpoca(): Turma: 9Z. Legenda de turma não definida na época de "
                  "destino."),
              std::string::npos)
        << registo.str();
    EXPECT_EQ(registo.str().find("EV"), std::string::npos);
    // MAT and POR in Teo plus division 2 of MAT in Pra. The POR row the target had before is
    // replaced, not added to.
    EXPECT_EQ(Linhas("AtribuicaoDisciplinas", 2), 3);
    // Three lessons of MAT in Teo, one of MAT in Pra and two of POR.
    EXPECT_EQ(Linhas("DuracaoAulas", 2), 6);
    EXPECT_EQ(Linhas("Aulas", 2), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=2 AND "
                                    "TipoAula='Pra'"))
                  .toString(),
              QStringLiteral("2"));
    // Of the two legends in the source only the one of 7A arrives, since 9Z has no assignments.
    EXPECT_EQ(Count(QStringLiteral("LegendaTurmas"), QStringLiteral("NumEpoca=2")), 1);
    // The room ended in term 1 leaves blank room fields behind.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Sala FROM Aulas WHERE NumEpoca=2 AND Disciplina='MAT'")).toString(),
        QString());
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Sala FROM Aulas WHERE NumEpoca=2 AND Disciplina='POR'")).toString(),
        QStringLiteral("S1"));
    // The target shares the source's names; its own day names were nobody else's and are gone.
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=2")), 0);
    EXPECT_EQ(t2->GetIndiceTabNomeDias(), 1);
    EXPECT_EQ(t2->GetNomeDia(1), QStringLiteral("D1"));
    EXPECT_EQ(t2->GetTitulo(), QStringLiteral("Fonte"));
    // The title comes from the source, but the term keeps its own short name.
    EXPECT_EQ(t2->GetSigla(), QStringLiteral("T2"));
    // Zeros are written too: the stored row equals the term in memory.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Inicio_Almoco || '/' || IndiceTabNomeDias || '/' || Titulo FROM Epocas "
                              "WHERE NumEpoca=2"))
            .toString(),
        QStringLiteral("0/1/Fonte"));
}

TEST_F(CopiaEpocaTest, CopiaDeEpocaQueFalhaDeixaTudoComoEstava) {
    Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {1, "7A", 1, 1, 0});
    // Px is 5 here and 1 in the source row, so the trigger below fires for the copied legend and
    // not for the target's own.
    Linha("LegendaTurmas", "NumEpoca Turma Px Py Impressao", {2, "7A", 5, 5, 0});
    AbreStore();
    Exec("CREATE TRIGGER falha BEFORE INSERT ON LegendaTurmas WHEN NEW.Px=1 BEGIN SELECT RAISE(ABORT, 'falha "
         "forçada'); END");
    const QStringList antes = Conteudo(2);
    TEpoca* t2 = tab->GetEpoca(2);
    tab->CopiaEpoca(1, 2, Todas());
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_TRUE(msg->erros.front().contains(QStringLiteral("falha forçada")));
    EXPECT_EQ(Conteudo(2), antes);
    // The term in memory must be left alone too. A successful copy would have set this index to 1
    // and the first day name to D1.
    EXPECT_EQ(t2->GetIndiceTabNomeDias(), 2);
    EXPECT_EQ(t2->GetNomeDia(1), QString());
}

TEST_F(CopiaEpocaTest, PreferenciasComAOrigemEntreOsAlvos) {
    Turma7B();
    Linha("Turmas", "Sigla Titulo", {"7C", "Sétimo C"});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 1, 1, 2});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 2, 2, 0});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7B", 3, 3, 0});
    AbreStore();
    ASSERT_EQ(T("7A")->GetEscolha(1, 1), 2);
    // The first entry is the source and the others are targets, with 7A in both roles. Emptying it
    // as a target would destroy the very rows that 7B is to receive.
    tab->CopiaPreferenciasTurmas({T("7A"), T("7A"), T("7B")});
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=1 AND Turma='7A'")), 2);
    EXPECT_EQ(T("7A")->GetEscolha(1, 1), 2);
    EXPECT_TRUE(T("7A")->IsProibida(2, 2));
    // The two rows of 7A replace the one 7B had at day 3, hour 3.
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=1 AND Turma='7B'")), 2);
    EXPECT_EQ(T("7B")->GetEscolha(1, 1), 2);
    EXPECT_TRUE(T("7B")->IsProibida(2, 2));
    EXPECT_FALSE(T("7B")->IsProibida(3, 3));
}

TEST_F(CopiaEpocaTest, PreferenciasDeSalaEOrigemVazia) {
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 1, 2, 1, "Reunião"});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S2", 4, 4, 0, ""});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 3, 3, 0});
    Turma7B();
    AbreStore();
    // S1 has one preference with a text. It has to replace the row of S2 at day 4, hour 4, and
    // bring its text along.
    tab->CopiaPreferenciasSalas({S("S1"), S("S2")});
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT OcupacaoTexto FROM ProibicaoSalas WHERE NumEpoca=1 AND Sala='S2'"))
            .toString(),
        QStringLiteral("Reunião"));
    EXPECT_EQ(Count(QStringLiteral("ProibicaoSalas"), QStringLiteral("Sala='S2'")), 1);
    EXPECT_FALSE(S("S2")->IsProibida(4, 4));
    EXPECT_EQ(S("S2")->GetEscolha(1, 2), S("S1")->GetEscolha(1, 2));
    // A source without preferences empties its targets.
    tab->CopiaPreferenciasTurmas({T("7B"), T("7A")});
    // 7B has no preferences, so the row of 7A at day 3, hour 3 goes and nothing takes its place.
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("Turma='7A'")), 0);
    EXPECT_FALSE(T("7A")->IsProibida(3, 3));
}

} // namespace
