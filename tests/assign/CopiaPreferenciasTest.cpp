// The store's preference copies as the main frame's four commands call them: the database rows
// and the targets' marks in memory, read with the loader's meaning.
#include "AtribFixture.h"

namespace {

using CopiaPreferenciasTest = AtribTest;

TEST_F(CopiaPreferenciasTest, ARoomTargetKeepsTheRowsMeaningsAndSavesTheSourcesRows) {
    // S1: the fixture's prohibition (1.6), a reservation with its text and a second choice.
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 2, 1, 1, "Reunião"});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 3, 5, -2, ""});
    Abre();
    SalaHorario* s1 = tab->GetSalaHorario(QStringLiteral("S1"));
    SalaHorario* s2 = tab->GetSalaHorario(QStringLiteral("S2"));
    // The source chosen again as a target keeps its own rows.
    tab->CopiaPreferenciasSalas({s1, s2, s1});
    EXPECT_TRUE(s2->IsProibida(1, 6));
    EXPECT_FALSE(s2->IsProibida(2, 6));
    EXPECT_TRUE(s2->GetGrelha()->GetDia(2).IsReservada(1));
    EXPECT_EQ(s2->GetTextoReserva(2, 1), QStringLiteral("Reunião"));
    EXPECT_FALSE(s2->IsProibida(2, 1));
    EXPECT_EQ(s2->GetEscolha(3, 5), 2);
    EXPECT_FALSE(s2->IsProibida(3, 5));
    const char* linhas =
        "SELECT group_concat(Dia || '.' || Hora || '=' || TipoHora || ':' || OcupacaoTexto, ' ') FROM "
        "(SELECT * FROM ProibicaoSalas WHERE NumEpoca=1 AND Sala=? ORDER BY Dia, Hora)";
    const QString origem = Scalar(QString::fromLatin1(linhas), {"S1"}).toString();
    EXPECT_EQ(origem, QStringLiteral("1.6=0: 2.1=1:Reunião 3.5=-2:"));
    // Saving every cell of the target writes back what memory took.
    for (int d = 1; d <= 5; ++d)
        for (int h = 1; h <= 6; ++h)
            s2->GetGrelha()->GetDia(d).SetAlterado(h);
    s2->GetGrelha()->SetAlterado();
    ASSERT_TRUE(tab->GravaHorarioSala(s2, tab->GetEpoca()));
    EXPECT_EQ(Scalar(QString::fromLatin1(linhas), {"S2"}).toString(), origem);
    EXPECT_EQ(Scalar(QString::fromLatin1(linhas), {"S1"}).toString(), origem);
}

TEST_F(CopiaPreferenciasTest, ClassTargetsTakeProhibitionsAndChoiceLevels) {
    Abre();
    TurmaHorario* a11 = tab->GetTurmaHorario(QStringLiteral("11A"));
    TurmaHorario* a10 = tab->GetTurmaHorario(QStringLiteral("10A"));
    tab->CopiaPreferenciasTurmas({a11, a10});
    EXPECT_EQ(a10->GetEscolha(4, 1), 2);
    EXPECT_FALSE(a10->IsProibida(4, 1));
    EXPECT_FALSE(a10->IsProibida(5, 6));
    EXPECT_EQ(Count("ProibicaoTurmas", "Turma='10A' AND Dia=4 AND Hora=1 AND TipoHora=2"), 1);
    EXPECT_EQ(Count("ProibicaoTurmas", "Turma='10A'"), 1);
}

} // namespace
