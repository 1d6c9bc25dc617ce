// The checks of values typed into the forms and the term set-up.
#include "formscore/VerificaCampos.h"
#include "formscore/ListaServicos.h"
#include "model/Epoca.h"

#include <gtest/gtest.h>

// An empty address passes, so the field may be left blank. The last part of the domain takes "pt"
// and "info" but neither "museu" nor "p1", and a space at the end is refused, not trimmed.
TEST(VerificaCampos, Email) {
    for (const char* bom : {"", "a@b.pt", "ana.lima-1@escola.edu.pt", "x_y@b.info"})
        EXPECT_TRUE(VerificaCampos::EmailValido(QString::fromUtf8(bom))) << bom;
    for (const char* mau : {"a@b", "a@b.museu", "a@b.p1", "@b.pt", "a b@c.pt", "a@b.pt ", "a@@b.pt"})
        EXPECT_FALSE(VerificaCampos::EmailValido(QString::fromUtf8(mau))) << mau;
}

TEST(VerificaCampos, TwoDigitYears) {
    struct Caso {
        int ano, gravado, gerador;
    };
    // Years 0 to 99 are completed in two ways: the saved year turns at 50, so 50 gives 2050 and 51
    // gives 1951, while the generator adds 2000 to both. 1850 and 150 are saved as the second
    // argument, 2026, but stay as typed for the generator.
    for (const Caso& c :
         {Caso{25, 2025, 2025}, Caso{50, 2050, 2050}, Caso{51, 1951, 2051}, Caso{75, 1975, 2075},
          Caso{0, 2000, 2000}, Caso{2024, 2024, 2024}, Caso{1850, 2026, 1850}, Caso{150, 2026, 150}}) {
        EXPECT_EQ(VerificaCampos::AnoGravado(c.ano, 2026), c.gravado) << c.ano;
        EXPECT_EQ(VerificaCampos::AnoGerador(c.ano), c.gerador) << c.ano;
    }
}

TEST(VerificaCampos, WeekGenerator) {
    const QDate inicio(2025, 9, 1);
    // The end date is exclusive: a second week would start on the 8th, which is not before the
    // end. Moving the end to the 9th lets that week in, though only one day of it fits.
    EXPECT_EQ(VerificaCampos::GeraSemanas(inicio, inicio, QDate(2025, 9, 8)).inicios,
              std::vector<QDate>{inicio});
    EXPECT_EQ(VerificaCampos::GeraSemanas(inicio, inicio, QDate(2025, 9, 9)).inicios,
              (std::vector<QDate>{inicio, QDate(2025, 9, 8)}));
    EXPECT_TRUE(VerificaCampos::GeraSemanas(inicio, inicio, inicio).inicios.empty());
    // The first week would start one day before the term does, so the whole request is refused and
    // no list is built, not even for the weeks that lie inside the term.
    const auto antes = VerificaCampos::GeraSemanas(inicio, QDate(2025, 8, 31), QDate(2025, 9, 30));
    EXPECT_FALSE(antes.aceite);
    EXPECT_TRUE(antes.inicios.empty());
    // Without a term date nothing is compared.
    EXPECT_EQ(VerificaCampos::GeraSemanas(QDate(), QDate(2025, 8, 31), QDate(2025, 9, 1)).inicios.size(), 1u);
    // The number is padded to two digits, which keeps names in week order when sorted as text.
    EXPECT_EQ(CSubEpoca::NomeSemana(2), QStringLiteral("Semana_02"));
    EXPECT_EQ(CSubEpoca::NomeSemana(12), QStringLiteral("Semana_12"));
}

TEST(VerificaCampos, LunchLimits) {
    const QString errados = QStringLiteral("Valores errados nos limites do intervalo de almoço.");
    // Both limits belong to the interval: from 5 to 6 there are 6 - 5 + 1 = 2 slots, so a duration
    // of 2 fits and 3 does not. Equal limits still leave one slot.
    EXPECT_EQ(VerificaCampos::VerificaAlmoco(QStringLiteral("2"), 5, 6), QString());
    EXPECT_EQ(VerificaCampos::VerificaAlmoco(QStringLiteral("1"), 5, 5), QString());
    EXPECT_EQ(VerificaCampos::VerificaAlmoco(QStringLiteral("3"), 5, 6), errados);
    EXPECT_EQ(VerificaCampos::VerificaAlmoco(QStringLiteral(""), 5, 6),
              QStringLiteral("Campo <Duração> tem que estar preenchido."));
    // No selection in the lists: start and end 0.
    EXPECT_EQ(VerificaCampos::VerificaAlmoco(QStringLiteral("2"), 0, 0), errados);
    // A duration of any size, summed without overflow: INT_MAX and one past every int are
    // refused, not read as 0 and taken.
    for (const char* d : {"2147483647", "2147483646", "99999999999", "99999999999999999999"})
        EXPECT_EQ(VerificaCampos::VerificaAlmoco(QString::fromLatin1(d), 5, 6), errados) << d;
}

// The rule of the term's load: above 0 and no more than the week's time slots (1 for an empty
// week); an empty field has its own message.
TEST(VerificaCampos, TimeUnitsPerHourAsTheLoadTakesThem) {
    // The message carries the limit itself, the product of the two numbers passed: 5 * 6 = 30
    // here.
    const QString limite =
        QStringLiteral("Campo <Tempos por Hora> tem que ser maior que 0 e não pode exceder %1.");
    // A field holding just a space counts as empty and gets the message for a missing value, not
    // the one for a value out of range.
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(QStringLiteral(" "), 5, 6),
              QStringLiteral("Campo <Tempos por Hora> tem que estar preenchido."));
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(QStringLiteral("0"), 5, 6), limite.arg(30));
    // The text is built with the default locale's decimal point so that it reads as 30.5 on any
    // machine. Cutting it to 30 would let it pass, so the fraction has to count.
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(
                  QStringLiteral("30") + QLocale().decimalPoint() + QStringLiteral("5"), 5, 6),
              limite.arg(30));
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(QStringLiteral("2"), 0, 0), limite.arg(1));
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(QStringLiteral("30"), 5, 6), QString());
    EXPECT_EQ(VerificaCampos::VerificaTemposHora(QStringLiteral("1"), 0, 0), QString());
}

TEST(VerificaCampos, NewExtraHourKey) {
    // The key is the smallest positive number not in use: a gap in the middle or at the front is
    // filled before the list grows, and the keys may come in any order.
    EXPECT_EQ(VerificaCampos::NovaChave({}), 1);
    EXPECT_EQ(VerificaCampos::NovaChave({1, 2, 4}), 3);
    EXPECT_EQ(VerificaCampos::NovaChave({2, 3}), 1);
    EXPECT_EQ(VerificaCampos::NovaChave({3, 1, 2}), 4);
}

TEST(VerificaCampos, DecimalsInTheLocale) {
    const QLocale pt(QLocale::Portuguese, QLocale::Portugal);
    const QLocale c = QLocale::c();
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral("22,5"), pt), 22.5);
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral("22.5"), c), 22.5);
    // The longest leading number: "22.5" in pt_PT reads 22; nothing readable gives 0.
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral("22.5"), pt), 22.0);
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral("-1,25"), pt), -1.25);
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral(""), pt), 0.0);
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral("-"), pt), 0.0);
    // Leading blanks are skipped and reading ends at the first character that cannot belong to the
    // number.
    EXPECT_DOUBLE_EQ(VerificaCampos::LeDecimal(QStringLiteral(" 7h"), pt), 7.0);
}

TEST(ListaServicos, OneRowPerKind) {
    ListaServicos s;
    // Adding kind 2 again replaces its hours, 3.0 and not 1.5 + 3.0, and the row keeps its first
    // place. Kinds and hours are parallel lists, so a removal must take the same position from
    // both.
    s.Adiciona(2, 1.5);
    s.Adiciona(5, 2.0);
    s.Adiciona(2, 3.0);
    EXPECT_EQ(s.GetTipos(), (std::vector<unsigned>{2, 5}));
    EXPECT_EQ(s.GetHoras(), (std::vector<double>{3.0, 2.0}));
    EXPECT_TRUE(s.Remove(2));
    EXPECT_FALSE(s.Remove(2));
    EXPECT_EQ(s.GetTipos(), std::vector<unsigned>{5});
    EXPECT_EQ(s.GetHoras(), std::vector<double>{2.0});
}
