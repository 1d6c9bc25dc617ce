// The term cursor: term creation, start-date change, calendar weeks, delete and find.
#include "OperacoesFixture.h"

#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "platform/DateTime.h"
#include "store/OrvoCursorEpoca.h"

namespace {

CDateTime Data(int ano, int mes, int dia) {
    CDateTime d;
    d.SetDate(ano, mes, dia);
    return d;
}

// Tests write their rows by SQL first, then call AbreStore, then build the cursor, because the
// cursor works on the terms the store has loaded. The helpers here prepare both sides of a week
// change: Semana writes weeks that already exist in the database, and Lista builds the wanted list
// that GravaSemanas compares with them.
class CursorEpocaTest : public OperacoesFixture {
protected:
    // Counts the messages that contain the text, so a test can match just a part such as "disco
    // cheio". One message counts once, however often the text occurs in it, and messages pile up
    // through a test unless msg->erros is cleared.
    int Mensagens(const QString& texto) const {
        int n = 0;
        for (const QString& e : msg->erros)
            n += e.contains(texto) ? 1 : 0;
        return n;
    }
    // Sets every part flag to 1, so a copy from another term leaves nothing out. Tests with source
    // 0 pass it as well, where there is no content to take.
    static TabHora::PartesCopia Todas() {
        TabHora::PartesCopia p;
        p.fill(1);
        return p;
    }
    // Weeks of term 1 with their own day tables (index 10 + number), one day-table shared by 2 and 3
    // when asked.
    void Semana(int num, const QDate& inicio, int indiceDias) {
        // The 1 makes term 1 the parent, which is why the tests find these rows with IDPai=1.
        Epoca(num, QStringLiteral("S%1").arg(num), inicio, 1, 5, 6);
        Exec("UPDATE Epocas SET IndiceTabNomeDias=? WHERE NumEpoca=?", {indiceDias, num});
        // Rows are written just for the first week that uses an index. With Semana(3, ..., 13)
        // followed by Semana(4, ..., 13), the second call finds five rows and adds none, so table
        // 13 keeps the names 3/1 to 3/5.
        if (Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=?"), {indiceDias}) == 0)
            for (int d = 1; d <= 5; ++d)
                Linha("Dias", "NumEpoca NumDia NomeDia",
                      {indiceDias, d, QStringLiteral("%1/%2").arg(num).arg(d)});
        // One dependent row per week, by which the tests see whether a week's data went with it or
        // survived a failure.
        Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {num, "7A", 1, 1, 0});
    }
    // Owns the objects behind the pointers that Lista returns. It grows through the whole test,
    // and since the vector holds unique_ptr, its reallocation does not move the weeks, so pointers
    // from an earlier call stay valid.
    std::vector<std::unique_ptr<CSubEpoca>> lista;
    // Entries differ in name and date alone; the other two constructor arguments are the same for
    // all. GravaSemanas therefore has no row number to go by when it matches the list to existing
    // weeks.
    std::vector<CSubEpoca*> Lista(std::initializer_list<std::pair<const char*, QDate>> semanas) {
        std::vector<CSubEpoca*> r;
        for (const auto& [nome, data] : semanas) {
            lista.push_back(std::make_unique<CSubEpoca>(0, QString::fromUtf8(nome),
                                                        Data(data.year(), data.month(), data.day()), 1));
            r.push_back(lista.back().get());
        }
        return r;
    }
};

TEST_F(CursorEpocaTest, NovaEpocaPartilhaAsTabelasDeNomesDaCorrente) {
    AbreStore();
    // Taken before the copy: equal counts afterwards prove that the new term added no name rows of
    // its own.
    const long long dias = Count(QStringLiteral("Dias")), horas = Count(QStringLiteral("Horas")),
                    extra = Count(QStringLiteral("HorasExtra"));
    OrvoCursorEpoca c(tab.get());
    // Source 0 means no term is copied; the new term just takes its settings from the current one.
    // The last argument 0 makes it a term and not a week of another term.
    ASSERT_TRUE(c.CopiaEpoca(QStringLiteral("T9"), 2025, 2, 3, 0, Todas(), 0));
    ASSERT_NE(c.GetActual(), nullptr);
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("T9"));
    EXPECT_EQ(c.GetPosicao(), 2);
    EXPECT_EQ(Count(QStringLiteral("Dias")), dias);
    EXPECT_EQ(Count(QStringLiteral("Horas")), horas);
    EXPECT_EQ(Count(QStringLiteral("HorasExtra")), extra);
    // All three name indexes point at term 1's tables, so the two terms share their day and hour
    // names. Deleting either term must therefore leave these tables alone while the other uses
    // them.
    EXPECT_EQ(Count(QStringLiteral("Epocas"),
                    QStringLiteral("NumEpoca=2 AND IndiceTabNomeDias=1 AND "
                                   "IndiceTabNomeHoras=1 AND IndiceTabNomeHorasExtra=1 AND "
                                   "Numero_Dias=5 AND Numero_Horas=6 AND Visivel=1")),
              1);
    // Unlike the names, optimisation parameters and colours are kept per term, so term 2 needs a
    // row of its own in each.
    EXPECT_EQ(Count(QStringLiteral("ParametrosOptimizacao"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(Count(QStringLiteral("Cores"), QStringLiteral("NumEpoca=2")), 1);

    // The same sigla and day again: refused by the term check.
    EXPECT_FALSE(c.CopiaEpoca(QStringLiteral("T9"), 2025, 2, 3, 0, Todas(), 0));
    EXPECT_EQ(Mensagens(QStringLiteral("Violação de chave.")), 1);
    // The refusal leaves table and cursor in step: terms 1 and 2 in both.
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 2);
    EXPECT_EQ(c.GetCount(), 2);
}

// A new term copied from another takes that term's content; the copy used to look the new term up
// in the list before it was there and refused every source.
TEST_F(CursorEpocaTest, NovaEpocaCopiadaDeOutraLevaOConteudo) {
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 2, 3, QStringLiteral("S1"));
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {1, "7A", 1, 1, 0});
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    ASSERT_TRUE(c.CopiaEpoca(QStringLiteral("T9"), 2025, 2, 3, 1, Todas(), 0));
    EXPECT_TRUE(msg->erros.isEmpty()) << msg->erros.join('\n').toStdString();
    ASSERT_NE(c.GetActual(), nullptr);
    const int n = c.GetActual()->GetNumEpoca();
    EXPECT_EQ(n, 2);
    // The same object must be reachable through the store and through the cursor, not two copies
    // of the term.
    ASSERT_EQ(tab->GetEpoca(n), c.GetActual());
    // Each table must hold as many rows for term 2 as for term 1. Equal counts say nothing about
    // the content, so the check after the loop looks for the copied lesson in its room S1.
    for (const char* tabela :
         {"AtribuicaoDisciplinas", "DuracaoAulas", "AtribuicaoDocentes", "Aulas", "ProibicaoTurmas"})
        EXPECT_EQ(Count(QLatin1String(tabela), QStringLiteral("NumEpoca=2")),
                  Count(QLatin1String(tabela), QStringLiteral("NumEpoca=1")))
            << tabela;
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=2 AND Sala='S1'")), 1);
}

TEST_F(CursorEpocaTest, SemanaDuplicadaNaoMudaNada) {
    Semana(2, QDate(2024, 9, 23), 12);
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    // The final 1 asks for a week under term 1. Sigla S2 and 23 September both match the existing
    // week, so it is refused before anything is written.
    EXPECT_FALSE(c.CopiaEpoca(QStringLiteral("S2"), 2024, 9, 23, 1, Todas(), 1));
    EXPECT_EQ(Mensagens(QStringLiteral("Épocas duplicadas.")), 1);
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 2);
    // The cursor runs over terms and not over weeks: Epocas has two rows, term 1 and week 2, but
    // the count is 1.
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(tab->GetEpocas().size(), 1u);
}

TEST_F(CursorEpocaTest, SemEpocaCorrenteCriaTabelasDeNomesNovas) {
    // Rows under number 0 are the pattern for new name tables. The existing ones are replaced by 5
    // days and 10 hours, so that the counts checked below can come from nowhere else.
    Exec("DELETE FROM Dias WHERE NumEpoca=0");
    Exec("DELETE FROM Horas WHERE NumEpoca=0");
    Exec("DELETE FROM HorasExtra WHERE NumEpoca=0");
    Nomes(0, 5, 10);
    // This TabHora gets the database but loads nothing, so it has no current term whose name
    // tables could be shared.
    TabHora vazia;
    vazia.SetDatabase(school.db.get());
    OrvoCursorEpoca c(&vazia);
    ASSERT_TRUE(c.CopiaEpoca(QStringLiteral("N1"), 2025, 9, 15, 0, Todas(), 0));
    const int n = c.GetActual()->GetNumEpoca();
    // The number comes from the database and not from the empty list in memory: row 1 exists
    // there, so the new term is 2.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(c.GetActual()->GetIndiceTabNomeDias(), 2);
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=2")), 5);
    EXPECT_EQ(Count(QStringLiteral("Horas"), QStringLiteral("NumEpoca=2")), 10);
    EXPECT_EQ(Count(QStringLiteral("HorasExtra"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(
        Count(QStringLiteral("Epocas"), QStringLiteral("NumEpoca=2 AND Numero_Dias=5 AND Numero_Horas=10 AND "
                                                       "Inicio_Noite=-1 AND Titulo='Titulo'")),
        1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CorTemposVazios FROM Cores WHERE NumEpoca=2")).toInt(), 0xF0F0F0);
}

TEST_F(CursorEpocaTest, DataDeInicioDepoisDaPrimeiraSemanaERecusada) {
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    c.MoveFirst();
    // The last argument is the date of the first week. 18 September lies before the new start of
    // 20 September, so the week would fall outside its term and the change is refused.
    EXPECT_FALSE(c.Altera(QStringLiteral("T1"), 2024, 9, 20, Data(2024, 9, 18)));
    EXPECT_EQ(
        Mensagens(QStringLiteral("A data de inicio da época tem que ser inferior ou igual à data das semanas "
                                 "de calendário !")),
        1);
    // A zero date means that there are no weeks to compare with. Taken as a real date it would lie
    // before 20 September and be refused like the one above.
    EXPECT_TRUE(c.Altera(QStringLiteral("T1b"), 2024, 9, 20, CDateTime(0.0)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sigla FROM Epocas WHERE NumEpoca=1")).toString(),
              QStringLiteral("T1b"));
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("T1b"));
}

TEST_F(CursorEpocaTest, SemanasIguaisSoMudamONomeERetiradaApagaALinha) {
    Semana(2, QDate(2024, 9, 16), 12);
    Semana(3, QDate(2024, 9, 23), 13);
    Semana(4, QDate(2024, 9, 30), 13); // shares 3's day table
    AbreStore();
    TEpoca* t1 = tab->GetEpoca(1);
    ASSERT_EQ(t1->GetSemanas().size(), 3u);
    OrvoCursorEpoca c(tab.get());
    // All three dates exist already, so the weeks keep their rows and just take the new names.
    c.GravaSemanas(t1,
                   Lista({{"A", QDate(2024, 9, 16)}, {"B", QDate(2024, 9, 23)}, {"C", QDate(2024, 9, 30)}}));
    EXPECT_TRUE(msg->erros.isEmpty());
    // The inner SELECT sorts first because group_concat promises no order by itself. A,B,C in
    // order of number shows that weeks 2, 3 and 4 were renamed in place.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(Sigla, ',') FROM (SELECT Sigla FROM Epocas WHERE IDPai=1 "
                              "ORDER BY NumEpoca)"))
            .toString(),
        QStringLiteral("A,B,C"));
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 4);

    // 23 September is no longer in the list, so week 3 goes with its dependent rows. Day table 13
    // must stay, as week 4 still points at it.
    c.GravaSemanas(t1, Lista({{"A", QDate(2024, 9, 16)}, {"C", QDate(2024, 9, 30)}}));
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("NumEpoca=3")), 0);
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=3")), 0);
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=13")), 5); // still week 4's
    EXPECT_EQ(t1->GetSemanas().size(), 2u);

    // Week 4 was the last user of table 13, so its five rows now go too.
    c.GravaSemanas(t1, Lista({{"A", QDate(2024, 9, 16)}}));
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=13")), 0);
    EXPECT_EQ(t1->GetSemanas().size(), 1u);
    EXPECT_EQ(t1->GetSemanas()[0]->GetSigla(), QStringLiteral("A"));
}

TEST_F(CursorEpocaTest, SemanaNovaGanhaLinhaTabelaDeDiasEFicaNaEpoca) {
    AbreStore();
    TEpoca* t1 = tab->GetEpoca(1);
    OrvoCursorEpoca c(tab.get());
    c.GravaSemanas(t1, Lista({{"S1", QDate(2024, 9, 16)}, {"S2", QDate(2024, 9, 23)}}));
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1")), 2);
    ASSERT_EQ(t1->GetSemanas().size(), 2u);
    const TEpoca* s2 = t1->GetSemanas()[1];
    EXPECT_EQ(s2->GetSigla(), QStringLiteral("S2"));
    // A week needs its own day table because its day names carry dates, which the term's shared
    // table cannot hold for several weeks.
    EXPECT_NE(s2->GetIndiceTabNomeDias(), 1);
    // Day 2 of the week that starts on 23 September is the 24th, hence "24 / 09".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NomeDia FROM Dias WHERE NumEpoca=? AND NumDia=2"),
                     {s2->GetIndiceTabNomeDias()})
                  .toString(),
              QStringLiteral("24 / 09"));
    EXPECT_EQ(
        Count(QStringLiteral("ParametrosOptimizacao"), QStringLiteral("NumEpoca=?"), {s2->GetNumEpoca()}), 1);
}

TEST_F(CursorEpocaTest, PrimeiraSemanaAntesDaEpocaERecusada) {
    Semana(2, QDate(2024, 9, 16), 12);
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    // One day too early: a week on 16 September is accepted in the tests above, the 15th is not.
    // The check comes before any write, so the existing week keeps its name S2.
    c.GravaSemanas(tab->GetEpoca(1), Lista({{"X", QDate(2024, 9, 15)}}));
    EXPECT_EQ(
        Mensagens(QStringLiteral("A data de inicio das semanas de calendário tem que ser posterior à data da "
                                 "época base !")),
        1);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1 AND Sigla='S2'")), 1);
}

TEST_F(CursorEpocaTest, FalhaAoGravarSemanasDeixaTudoComoEstava) {
    Semana(2, QDate(2024, 9, 16), 12);
    Semana(3, QDate(2024, 9, 23), 13);
    // The trigger aborts the delete of any day row. Dropping week 3 makes table 13 unused, so the
    // save fails in the middle of its work.
    Exec("CREATE TRIGGER falha BEFORE DELETE ON Dias BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    AbreStore();
    TEpoca* t1 = tab->GetEpoca(1);
    OrvoCursorEpoca c(tab.get());
    // Asks for three changes at once: rename week 2, drop week 3 and add one on 7 October. None of
    // them may remain after the failure.
    c.GravaSemanas(t1, Lista({{"A", QDate(2024, 9, 16)}, {"N", QDate(2024, 10, 7)}}));
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(Mensagens(QStringLiteral("disco cheio")), 1);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(Sigla, ',') FROM (SELECT Sigla FROM Epocas WHERE IDPai=1 "
                              "ORDER BY NumEpoca)"))
            .toString(),
        QStringLiteral("S2,S3"));
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=3")), 1);
    // The weeks in memory must match the rolled-back rows, so they may change only once the
    // database work has succeeded.
    ASSERT_EQ(t1->GetSemanas().size(), 2u);
    EXPECT_EQ(t1->GetSemanas()[0]->GetSigla(), QStringLiteral("S2"));
}

TEST_F(CursorEpocaTest, SemanaCorrenteNaoEApagada) {
    Semana(2, QDate(2024, 3, 4), 12);
    Semana(3, QDate(2024, 3, 11), 13);
    // Dates are stored as days since 30 December 1899, here 45355. The term is moved to 4 March so
    // that its weeks do not start before it.
    Exec("UPDATE Epocas SET Data_Inicio=? WHERE NumEpoca=1",
         {static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 4)))});
    AbreStore();
    // Makes week 2 the current term, which is what protects it from both deletes below.
    tab->TrocaEpoca(2);
    ASSERT_EQ(tab->GetCurrentEpoca()->GetNumEpoca(), 2);
    TEpoca* t1 = tab->GetEpoca(1);
    OrvoCursorEpoca c(tab.get());

    // Deleting the term is refused as a whole.
    c.MoveFirst();
    c.Apaga();
    EXPECT_EQ(Mensagens(QStringLiteral("Impossivel Apagar Sub-Época: 04/03/2024. Época Corrente.")), 1);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 3);
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(t1->GetSemanas().size(), 2u);

    // In contrast to Apaga, this deletes what it can: week 3 goes with its rows, the current week
    // 2 stays, and false reports that not all went. The message count is 2 because the first
    // refusal is still in the list.
    EXPECT_FALSE(c.ApagaSemanas(t1));
    EXPECT_EQ(Mensagens(QStringLiteral("Impossivel Apagar Sub-Época: 04/03/2024. Época Corrente.")), 2);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IDPai=1")), 1);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=3")), 0);
    ASSERT_EQ(t1->GetSemanas().size(), 1u);
}

TEST_F(CursorEpocaTest, ApagarEpocaLevaSemanasNomesELinhas) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    // Term 2 has day and hour tables of its own under 5 but shares the extra-hours table 1 with
    // term 1. The delete must tell the two cases apart.
    Exec("UPDATE Epocas SET IndiceTabNomeDias=5, IndiceTabNomeHoras=5, IndiceTabNomeHorasExtra=1 WHERE "
         "NumEpoca=2");
    Nomes(5, 5, 6);
    // A week of term 2 with its own day table 6, to show that the delete reaches the names of the
    // weeks too.
    Epoca(3, QStringLiteral("W"), QDate(2025, 1, 6), 2, 5, 6);
    Exec("UPDATE Epocas SET IndiceTabNomeDias=6 WHERE NumEpoca=3");
    Linha("Dias", "NumEpoca NumDia NomeDia", {6, 1, "06 / 01"});
    Linha("ProibicaoTurmas", "NumEpoca Turma Dia Hora TipoHora", {2, "7A", 1, 1, 0});
    Exec("UPDATE Turmas SET Epoca_Fim=2");
    Exec("UPDATE Salas SET Epoca_Inicio=2 WHERE Sigla='S2'");
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    ASSERT_TRUE(c.Procura(QString(), QStringLiteral("T2"), QString()));
    c.Apaga();
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);
    EXPECT_EQ(Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca IN (5, 6)")), 0);
    EXPECT_EQ(Count(QStringLiteral("Horas"), QStringLiteral("NumEpoca=5")), 0);
    EXPECT_EQ(Count(QStringLiteral("HorasExtra"), QStringLiteral("NumEpoca=1")), 1); // shared with term 1
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=2")), 0);
    // A class that ended with the deleted term is kept, and its end goes back to 0, which stands
    // for no end term. The record in memory must lose its pointer as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='7A'")).toInt(), 0);
    EXPECT_EQ(tab->GetTurma(QStringLiteral("7A"))->GetEpocaFim(), nullptr);
    EXPECT_EQ(tab->GetSala(QStringLiteral("S2"))->GetEpocaInicio(), nullptr); // no dangling start term
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(tab->GetEpocas().size(), 1u);
}

TEST_F(CursorEpocaTest, AvancarSaltaEpocasEscondidasSoParaDiante) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
    Exec("UPDATE Epocas SET Visivel=0 WHERE NumEpoca=2");
    AbreStore();
    OrvoCursorEpoca c(tab.get());
    // Hidden terms count as records; just the step forward passes over them.
    ASSERT_EQ(c.GetCount(), 3);
    EXPECT_TRUE(c.MoveNext());
    EXPECT_EQ(c.GetPosicao(), 1);
    // From 1 the cursor lands on 3, because T2 at 2 is hidden. Going back from 3 does stop on 2.
    EXPECT_TRUE(c.MoveNext());
    EXPECT_EQ(c.GetPosicao(), 3);
    EXPECT_TRUE(c.MovePrev());
    EXPECT_EQ(c.GetPosicao(), 2);
    EXPECT_EQ(c.GetActual()->GetSigla(), QStringLiteral("T2"));
    c.MoveLast();
    EXPECT_FALSE(c.MoveNext());
    EXPECT_EQ(msg->beeps, 1);
    // Position 4 is beyond the three terms and there is no sigla to fall back on. With "T2" given
    // as well, the next search succeeds.
    EXPECT_FALSE(c.Procura(QStringLiteral("4"), QString(), QString()));
    EXPECT_TRUE(c.Procura(QStringLiteral("4"), QStringLiteral("T2"), QString()));
    EXPECT_EQ(c.GetPosicao(), 2);
}

} // namespace
