/*
 * Checks how meeting configurations, their days and their hours are loaded, edited and saved, and
 * how the e-mail template is stored. The fixture writes two configurations to the database and
 * loads them into an editor object; edits stay in that object until Grava writes them to
 * ReuniaoDias and ReuniaoHoras. Configurations and days share one numbering and are both found
 * through Procura, while hours are numbered within their day. The tests therefore look either at
 * the object in memory or, after Grava, at the table rows. The template test at the end uses a
 * school of its own.
 */
#include "ReunioesFixture.h"

#include "meetings/ConfiguracoesReuniao.h"
#include "meetings/EmailDoc.h"
#include "store/LinhasTabela.h"

class Configuracoes : public ::testing::Test {
protected:
    void SetUp() override {
        // Days and hours are given out of order on purpose: 13/06 becomes day 11 and 12/06 becomes
        // day 12, with 15:30 ahead of 14:00. An order taken from the numbers or from insertion
        // would fail the first test.
        e.Configuracao(1, QStringLiteral("1º Período"), 45,
                       {{QStringLiteral("13/06/2024"), {QStringLiteral("9:00")}},
                        {QStringLiteral("12/06/2024"), {QStringLiteral("15:30"), QStringLiteral("14:00")}}});
        e.Configuracao(2, QStringLiteral("2º Período"), 30, {});
        ordem = c.Carrega(&e.tab);
    }
    // Both tables in one list, so a single comparison shows whether either of them changed.
    QStringList Tabelas() {
        return Linhas(e.bd.get(), QStringLiteral("ReuniaoDias")) +
               Linhas(e.bd.get(), QStringLiteral("ReuniaoHoras"));
    }

    // Declared before the school, so it is already recording while the school is built and is
    // destroyed after it.
    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    CConfiguracoesReuniao c;
    std::vector<int> ordem;
};

TEST_F(Configuracoes, ReadsConfigurationsBeforeTheirDaysAndHoursInTimeOrder) {
    // Configurations first, then the days by date.
    EXPECT_EQ(ordem, (std::vector<int>{1, 2, 12, 11}));
    EXPECT_EQ(c.DiasDe(1), (std::vector<int>{12, 11}));
    const CReuniaoDiaData* dia = c.Procura(12);
    ASSERT_TRUE(dia);
    ASSERT_EQ(dia->GetNumHoras(), 2);
    EXPECT_EQ(dia->GetItemHora(0).m_Hora.Format("%H:%M"), QStringLiteral("14:00"));
    // One above the highest number in use, which is day 12. Configurations and days draw on the
    // same sequence.
    EXPECT_EQ(c.NovoId(), 13);
}

TEST_F(Configuracoes, DaysAreDatedFromTheirLabelOnly) {
    const int novo = c.NovoDia(1);
    EXPECT_EQ(c.Procura(novo)->m_Nome, QStringLiteral("Novo Dia"));
    EXPECT_EQ(c.Procura(novo)->m_IDPai, 1);
    // A new day starts with the duration of its configuration, here 45 minutes.
    EXPECT_EQ(c.Procura(novo)->m_Duracao, 45);
    EXPECT_FALSE(c.DataDia(novo, QStringLiteral("Novo Dia")));
    // The text has the right shape, but 30 February is not a date. A rejected label returns false.
    EXPECT_FALSE(c.DataDia(novo, QStringLiteral("30/02/2024")));
    ASSERT_TRUE(c.DataDia(novo, QStringLiteral("3/6/2024")));
    EXPECT_EQ(c.Procura(novo)->m_Nome, QStringLiteral("03/06/2024"));
    // 3 June comes before 12 and 13 June, so dating the day also moved it to the front.
    EXPECT_EQ(c.DiasDe(1).front(), novo);
    // A day made from a selected day belongs to the same configuration.
    EXPECT_EQ(c.Procura(c.NovoDia(novo))->m_IDPai, 1);
    // No configuration or day has number 99, so nothing is created and 0 comes back.
    EXPECT_EQ(c.NovoDia(99), 0);
}

TEST_F(Configuracoes, HoursKeepHoursAndMinutesAndNeverRepeat) {
    // Day 11 already has 9:00 as its only hour, so the new 16:00 is number 2. The two hours of day
    // 12 do not count.
    const int id = c.NovaHora(11, 16);
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(c.EditaHora(11, id, QStringLiteral("16h")));
    ASSERT_TRUE(c.EditaHora(11, id, QStringLiteral("14:30:50")));
    // The seconds are dropped: 14:30:50 is kept as 14:30, which is 14 * 60 + 30 = 870 minutes.
    EXPECT_EQ(DatasReuniao::MinutosDeHora(c.Procura(11)->GetItemHora(1).m_Hora), 870);
    // Onto its own time it stays; onto another hour's time it goes.
    ASSERT_TRUE(c.EditaHora(11, id, QStringLiteral("14:30")));
    EXPECT_EQ(c.Procura(11)->GetNumHoras(), 2);
    // 9:00 is already taken in this day, so the edited hour disappears and the call still returns
    // true.
    ASSERT_TRUE(c.EditaHora(11, id, QStringLiteral("9:00")));
    EXPECT_EQ(c.Procura(11)->GetNumHoras(), 1);
    EXPECT_EQ(c.NovaHora(1, 10), 0); // a configuration has no hours

    ASSERT_TRUE(c.Grava(&e.tab));
    EXPECT_EQ(e.bd.Count(QStringLiteral("ReuniaoHoras"), QStringLiteral("IDDia=11")), 1);
}

TEST_F(Configuracoes, DescriptionAndDurationFollowTheConfigurationOntoItsDays) {
    EXPECT_TRUE(c.SetDuracao(1, 60));
    // The result tells whether anything changed, so setting the same 60 minutes again gives false.
    EXPECT_FALSE(c.SetDuracao(1, 60));
    EXPECT_FALSE(c.SetDuracao(11, 90)); // a day is not a configuration
    EXPECT_TRUE(c.SetDescricao(1, QStringLiteral("Avaliação")));
    for (int id : {1, 11, 12}) {
        EXPECT_EQ(c.Procura(id)->m_Duracao, 60);
        EXPECT_EQ(c.Procura(id)->m_Descricao, QStringLiteral("Avaliação"));
    }
    EXPECT_EQ(c.Procura(2)->m_Duracao, 30);
}

TEST_F(Configuracoes, ApplyReplacesTheTermsRowsAndDeletedConfigurationsTakeTheirDays) {
    // Days 11 and 12 go with their configuration, leaving 2 as the highest number. The new
    // configuration therefore becomes 3 and its day 4.
    c.Remove(1);
    EXPECT_FALSE(c.Procura(11));
    const int nova = c.NovaConfiguracao(QStringLiteral("Reuniões finais"), 50);
    EXPECT_EQ(c.Procura(nova)->m_Nome, QStringLiteral("Nova Reunião"));
    c.Renomeia(nova, QStringLiteral("Final"));
    const int dia = c.NovoDia(nova);
    ASSERT_TRUE(c.DataDia(dia, QStringLiteral("20/06/2024")));
    c.NovaHora(dia, 10);
    ASSERT_TRUE(c.Grava(&e.tab));

    // The second column is the parent: 0 for a configuration, 3 for the day that belongs to
    // configuration 3. The last is the date as an OLE day number, 0.0 for a configuration and
    // 45463.0 for 20 June 2024.
    EXPECT_EQ(Linhas(e.bd.get(), QStringLiteral("ReuniaoDias")),
              (QStringList{"1|0|2|'2º Período'|'Conselhos de turma'|30|0.0",
                           "1|0|3|'Final'|'Reuniões finais'|50|0.0",
                           "1|3|4|'20/06/2024'|'Reuniões finais'|50|45463.0"}));
    // Hour 1 of day 4, stored in minutes from midnight: 10:00 is 600.
    EXPECT_EQ(Linhas(e.bd.get(), QStringLiteral("ReuniaoHoras")), (QStringList{"1|4|1|600"}));

    CConfiguracoesReuniao relida;
    EXPECT_EQ(relida.Carrega(&e.tab), (std::vector<int>{2, 3, 4}));
}

TEST_F(Configuracoes, AFailedApplyLeavesBothTablesAsTheyWere) {
    const QStringList antes = Tabelas();
    // One edit touches each table: removing configuration 2 changes ReuniaoDias, and the 18:00
    // hour adds to ReuniaoHoras. Equal tables afterwards show that neither half of the save was
    // kept.
    c.Remove(2);
    c.NovaHora(12, 18);
    e.FalhaInsercoes("ReuniaoHoras");
    EXPECT_FALSE(c.Grava(&e.tab));
    EXPECT_EQ(Tabelas(), antes);
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("disco cheio")));
}

TEST_F(Configuracoes, ListsTheTermsConfigurationsAndWhichHaveASavedPlan) {
    const auto configuracoes = CConfiguracoesReuniao::LeConfiguracoes(&e.tab);
    ASSERT_EQ(configuracoes.size(), 2u);
    EXPECT_EQ(configuracoes[1].m_Nome, QStringLiteral("2º Período"));
    // The second value is the configuration, so this row gives a plan to 2 and not to 1.
    e.Insere("Reunioes", {1, 2, 0, QStringLiteral("7A"), 45455.5, QString()});
    EXPECT_FALSE(CConfiguracoesReuniao::TemPlano(&e.tab, 1));
    EXPECT_TRUE(CConfiguracoesReuniao::TemPlano(&e.tab, 2));
}

TEST(ModeloEmail, ZeroDaysAndQuotesAreStored) {
    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    QString modelo;
    // Starts at a value the template does not hold, so the 2 below must come from the table.
    int dias = -1;
    ASSERT_TRUE(CEmailDoc::LeModelo(&e.tab, modelo, dias));
    EXPECT_EQ(dias, 2);
    EXPECT_TRUE(modelo.contains(QStringLiteral("$NOME$")));

    // Quotes, semicolons and SQL words are plain text here and must come back character for
    // character.
    const QString texto = QStringLiteral("Reunião d'\"O\" Conselho; $TURMA$ -- '); DROP TABLE Email; --");
    ASSERT_TRUE(CEmailDoc::GravaModelo(&e.tab, texto, 0));
    ASSERT_TRUE(CEmailDoc::LeModelo(&e.tab, modelo, dias));
    EXPECT_EQ(modelo, texto);
    EXPECT_EQ(dias, 0);
    // Saving replaces the template, so there is still one row.
    EXPECT_EQ(e.bd.Count(QStringLiteral("Email")), 1);

    e.bd.db->Execute(QStringLiteral("DELETE FROM Email"));
    // With no row to read the call returns false without reporting an error, and the next save has
    // to insert the row instead of updating it.
    EXPECT_FALSE(CEmailDoc::LeModelo(&e.tab, modelo, dias));
    ASSERT_TRUE(CEmailDoc::GravaModelo(&e.tab, QStringLiteral("Olá"), 3));
    EXPECT_EQ(e.bd.Count(QStringLiteral("Email")), 1);
    EXPECT_TRUE(recorder->errors.isEmpty());
}
