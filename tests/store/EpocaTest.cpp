/*
 * Checks how a TEpoca keeps its weeks, hour types, extra hours and names, and how the current-term
 * helpers pick the term they answer from. The first two tests build their terms in memory and need
 * no database. The later ones use the store fixture: they write rows first, then read them through
 * the table sets or by opening a whole store.
 */
#include "StoreFixture.h"

#include "db/DbUtil.h"
#include "db/tables/DiasSet.h"
#include "db/tables/HoraSet.h"
#include "db/tables/HorasExtraSet.h"
#include "model/Epoca.h"

namespace {

TEpoca* Semana(int num, const CDateTime& inicio) {
    auto* s = new TEpoca();
    s->SetNumEpoca(num);
    s->SetData_Inicio(inicio);
    // Matches the number the test gives the term that receives these weeks.
    s->SetIDPai(4);
    return s;
}

TEST(TEpocaWeeks, InsertedInStartDateOrderWithLateAndInvalidDatesLast) {
    TEpoca termo;
    termo.SetNumEpoca(4);
    // The order is scrambled on purpose: 9 shares its date with 8 and must stay behind it, and the
    // undated 99 must stay last although 2 comes in after it.
    termo.InsereSemana(Semana(8, CDateTime(2024, 9, 8)));
    termo.InsereSemana(Semana(1, CDateTime(2024, 9, 1)));
    termo.InsereSemana(Semana(15, CDateTime(2024, 9, 15)));
    termo.InsereSemana(Semana(9, CDateTime(2024, 9, 8)));
    termo.InsereSemana(Semana(99, CDateTime::Null()));
    termo.InsereSemana(Semana(2, CDateTime(2024, 9, 2)));
    std::vector<int> ordem;
    for (const TEpoca* s : termo.GetSemanas())
        ordem.push_back(s->GetNumEpoca());
    EXPECT_EQ(ordem, (std::vector<int>{1, 2, 8, 9, 15, 99}));
    EXPECT_EQ(termo.GetSemana(15, 4)->GetNumEpoca(), 15);
    // Another term's number finds nothing, even for a week this term has.
    EXPECT_EQ(termo.GetSemana(15, 3), nullptr);
    EXPECT_TRUE(termo.ApagaSemana(8));
    EXPECT_FALSE(termo.ApagaSemana(8));
    EXPECT_EQ(termo.GetSemanas().size(), 5u);
}

TEST(TEpocaNames, HourTypesExtraHourKeysAndInitials) {
    TEpoca e;
    e.SetNumero_Horas(4);
    // Position i holds hour i + 1, and only type 1 counts as marked: {1, 2, 0, 1} marks hours 1
    // and 4. Hours 0 and 5 fall outside the list and read as unmarked.
    e.SetTiposHora({1, 2, 0, 1});
    e.AddHoraExtra(3, QStringLiteral("Direcção de Turma"));
    e.AddHoraExtra(7, QStringLiteral("apoio educativo"));
    const struct {
        int hora;
        bool marcada;
    } horas[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}};
    for (const auto& h : horas)
        EXPECT_EQ(e.IsHoraMarcada(h.hora), h.marcada) << h.hora;
    EXPECT_EQ(e.GetNumHorasMarcadas(), 2);
    // Each word gives a capital initial, the lower-case "de" included.
    EXPECT_EQ(e.GetIniciaisHoraExtraAt(0), "DDT");
    EXPECT_EQ(e.GetIniciaisHoraExtraAt(1), "AE");
    EXPECT_EQ(e.GetChaveHoraExtra(QStringLiteral("apoio educativo")), 7);
    // The name lookup is case-sensitive, and -1 means not found.
    EXPECT_EQ(e.GetChaveHoraExtra(QStringLiteral("Apoio educativo")), -1);
    EXPECT_EQ(e.GetChaveHoraExtraAt(2), -1);
}

using TEpocaLoad = StoreFixture;

TEST_F(TEpocaLoad, NamesComeFromTheSharedIndexAndSetTheCounts) {
    for (int d = 1; d <= 3; ++d)
        Linha("Dias", "NumEpoca NumDia NomeDia", {7, d, QStringLiteral("Dia %1").arg(d)});
    // Hour 2 goes in before hour 1, so the names must follow Hora and not the order of insertion.
    Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {7, 2, "10:00", 2});
    Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {7, 1, "09:00", 1});
    TEpoca a;
    // A count that differs from the three day rows shows that loading replaces it.
    a.SetNumero_Dias(5);
    TEpoca b;
    CDiasSet dias(school.get());
    CHoraSet horas(school.get());
    CHorasExtraSet extra(school.get());
    a.CarregaDias(dias, 7);
    a.CarregaHoras(horas, 7);
    a.CarregaHorasExtra(extra, 1);
    b.CarregaHoras(horas, 7);
    EXPECT_EQ(a.GetNumero_Dias(), 3);
    EXPECT_EQ(a.GetIndiceTabNomeDias(), 7);
    EXPECT_EQ(a.GetNomeHora(1), "09:00");
    EXPECT_TRUE(a.IsHoraMarcada(1));
    EXPECT_FALSE(a.IsHoraMarcada(2));
    EXPECT_EQ(a.GetNomeHoraExtra(1), "Apoio");
    EXPECT_EQ(b.GetNomesHoras(), a.GetNomesHoras());
    // Only hours were loaded into b, so its day count stays at zero.
    EXPECT_EQ(b.GetNumero_Dias(), 0);
}

} // namespace

// The current-term helpers answer from the open term of the store that opened the database,
// follow a term switch, and fall back to the store registered before once it is gone.
TEST_F(TEpocaLoad, TheStoreAnswersTheCurrentTermHelpers) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    Exec("UPDATE Epocas SET Inicio_Noite=5, Creditos_Noite=1.5 WHERE NumEpoca=2");
    EXPECT_EQ(GetCurrentEpoca(), nullptr);
    {
        auto tab = Abre();
        EXPECT_EQ(GetCurrentEpoca(), tab->GetEpoca());
        tab->AbreEpoca(2);
        EXPECT_EQ(GetCurrentEpoca(), tab->GetEpoca(2));
        EXPECT_EQ(GetInicioNoite(), 5);
        EXPECT_DOUBLE_EQ(GetCreditosNoite(), 1.5);
        {
            // The newer store answers while it lives; once destroyed, the first one answers again,
            // still on term 2.
            auto leitura = Abre();
            EXPECT_EQ(GetCurrentEpoca(), leitura->GetEpoca());
        }
        EXPECT_EQ(GetCurrentEpoca(), tab->GetEpoca(2));
    }
    EXPECT_EQ(GetCurrentEpoca(), nullptr);
    // With no store open, -1 stands for no night start.
    EXPECT_EQ(GetInicioNoite(), -1);
}
