/*
 * Fixes the exact results of the small text, date and key helpers of the data layer, mostly
 * through tables of inputs and expected outputs. The helpers that work on plain values are called
 * directly, while those tied to SQL run on the school schema of the fixture, with the table
 * emptied before each case so that no case sees the rows of another. The functions for the current
 * term answer from a source registered for the whole program, so the test that registers one must
 * take it away again before it ends.
 */
#include "SchoolDbFixture.h"

#include "db/ADORecordset.h"
#include "db/DbUtil.h"
#include "db/VariantText.h"
#include "platform/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QSize>

TEST(QuoteSqlTest, DoublesEverySingleQuote) {
    struct Case {
        QString in, out;
        int count;
    } cases[] = {
        {"O'Neil", "O''Neil", 1},
        {"sem aspas", "sem aspas", 0},
        {"x' OR '1'='1", "x'' OR ''1''=''1", 4},
        {"''", "''''", 2},
        {"", "", 0},
    };
    for (auto c : cases) {
        // QuoteSql changes its argument in place and returns how many quotes it doubled, hence
        // this copy; QuotedSql gives the text as its result. Neither puts quotes round the value:
        // x' OR '1'='1 holds four, each doubled, and nothing is added at the ends.
        QString text = c.in;
        EXPECT_EQ(QuoteSql(text), c.count) << qPrintable(c.in);
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(QuotedSql(c.in), c.out);
    }
}

TEST(FileNameTest, ReplacesCharactersThatFilesCannotHold) {
    // Each forbidden character becomes one underscore, so the length stays the same; spaces and
    // accented letters are kept.
    EXPECT_EQ(MakeValidFileName("10A/B: turma?"), QString("10A_B_ turma_"));
    EXPECT_EQ(MakeValidFileName("a<b>c|d*e\\f"), QString("a_b_c_d_e_f"));
    EXPECT_EQ(MakeValidFileName("Ção 7º"), QString("Ção 7º"));
}

TEST(InitialsTest, TakesTheFirstLetterOfEachWordUpperCased) {
    // A run of spaces or tabs is a single gap, so the double space adds no empty word, and short
    // words such as "da" give a letter too. Accented letters are also raised: é gives É.
    struct Case {
        QString name, initials;
    } cases[] = {
        {"alfa joão  da gama", "AJDG"}, {"  ética\tárea  ", "ÉÁ"}, {"", ""}, {"   ", ""}, {"x", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetInitials(c.name), c.initials) << qPrintable(c.name);
}

TEST(DataSourceTest, ReadsTheValueUpToTheSemicolon) {
    // The closing semicolon is required: without it the answer is empty, not the rest of the text.
    // The key is matched in its exact case, and the space after the equals sign is trimmed.
    struct Case {
        QString in, out;
    } cases[] = {
        {"Provider=Microsoft.ACE.OLEDB.16.0;Data Source= C:\\db\\a.mdb;", "C:\\db\\a.mdb"},
        {"Provider=x;Data Source=/var/orvo/Orvo.mdb;Mode=Share Exclusive;", "/var/orvo/Orvo.mdb"},
        {"Provider=x;Data Source=/no/semicolon.mdb", ""},
        {"Provider=x;data source=/wrong/case.mdb;", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDataSource(c.in), c.out) << qPrintable(c.in);
}

TEST(SplitColumnsTest, SplitsLinesIntoTwoColumns) {
    QStringList left, right;
    // The result is the number of lines split in two; the line break at the end does not open a
    // third.
    EXPECT_EQ(SplitColumns("p\tq\nr\ts\n", QLatin1Char('\t'), left, right), 2);
    EXPECT_EQ(left, (QStringList{"p", "r"}));
    EXPECT_EQ(right, (QStringList{"q", "s"}));

    left.clear();
    right.clear();
    // A last line without a line break still counts, while a line without the separator, like an
    // empty text, counts for nothing.
    EXPECT_EQ(SplitColumns("x\ty", QLatin1Char('\t'), left, right), 1);
    EXPECT_EQ(left, QStringList{"x"});
    EXPECT_EQ(right, QStringList{"y"});
    EXPECT_EQ(SplitColumns("no tab here", QLatin1Char('\t'), left, right), 0);
    EXPECT_EQ(SplitColumns("", QLatin1Char('\t'), left, right), 0);
}

TEST(StringToDateTest, ReadsPortugueseAndIsoDates) {
    // The day comes first, whether the separator is a slash, a dash or a dot, unless a four-digit
    // year leads. The short year 24 means 2024, and a time alone falls on 30 December 1899, day
    // zero of OLE dates.
    struct Case {
        QString text;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"05/03/2024", 2024, 3, 5, 0, 0, 0},
        {"5-3-2024 14:30", 2024, 3, 5, 14, 30, 0},
        {"2024-03-05 14:30:15", 2024, 3, 5, 14, 30, 15},
        {"31.12.1999", 1999, 12, 31, 0, 0, 0},
        {"05/03/24", 2024, 3, 5, 0, 0, 0},
        {"14:30", 1899, 12, 30, 14, 30, 0},
    };
    for (const auto& c : cases) {
        CDateTime date;
        ASSERT_TRUE(StringToDate(c.text, date)) << qPrintable(c.text);
        EXPECT_TRUE(date.IsValid());
        EXPECT_EQ(date, CDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s))
            << qPrintable(c.text) << " " << qPrintable(date.Format());
    }
}

TEST(StringToDateTest, LeavesTheDateAloneForNonDates) {
    // A known date goes in first, so a failed read that wrote anything would show. 31/02/2024 is
    // refused and not carried over into March, and 12/12 fails for want of a year.
    const CDateTime before(2020, 1, 2);
    for (const char* text : {"", "amanhã", "31/02/2024", "2024-13-01", "12/12"}) {
        CDateTime date = before;
        EXPECT_FALSE(StringToDate(QString::fromUtf8(text), date)) << text;
        EXPECT_EQ(date, before);
    }
}

namespace {
struct FakeSource : CCurrentEpocaSource {
    TEpoca* epoca = nullptr;
    TEpoca* GetCurrentEpoca() const override { return epoca; }
    double GetCreditosNoite() const override { return 1.5; }
    int GetInicioNoite() const override { return 9; }
};
} // namespace

TEST(CurrentEpocaTest, GivesEmptyValuesUntilATermIsThere) {
    EXPECT_EQ(GetCurrentEpoca(), nullptr);
    EXPECT_EQ(GetCreditosNoite(), 0.0);
    EXPECT_EQ(GetInicioNoite(), -1);

    FakeSource source;
    CCurrentEpocaSource::Register(&source);
    // The source itself would answer 9; while it has no term the free function gives -1, just as
    // with no source at all.
    EXPECT_EQ(GetInicioNoite(), -1) << "a data store without a term";
    // Any address that is not null serves as the term, because the test compares the pointer and
    // does not read through it.
    source.epoca = reinterpret_cast<TEpoca*>(&source);
    EXPECT_EQ(GetCurrentEpoca(), reinterpret_cast<TEpoca*>(&source));
    EXPECT_EQ(GetCreditosNoite(), 1.5);
    EXPECT_EQ(GetInicioNoite(), 9);
    // source is a local object and the registration outlives the test: without this call, later
    // code would reach it after its end.
    CCurrentEpocaSource::Register(nullptr);
    EXPECT_EQ(GetCurrentEpoca(), nullptr);
}

TEST(VariantTextTest, BoolWordsAndDisplayTexts) {
    EXPECT_EQ(BoolToText(-1), QString("TRUE"));
    EXPECT_EQ(BoolToText(1), QString("TRUE"));
    EXPECT_EQ(BoolToText(0), QString("FALSE"));

    // Doubles take exponent form with six decimals, bytes are hexadecimal, and dates run month,
    // day, year, so 5 March gives 03 05 24. A list names the type of its elements, an unsigned
    // 32-bit number gives its type name and not its value, and a kind unknown to the function ends
    // at "Fish".
    struct Case {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariant(), "NULL"},
        {QVariant::fromValue(nullptr), "NULL"},
        {QVariant::fromValue<short>(-5), "-5"},
        {QVariant(-7), "-7"},
        {QVariant(qlonglong(42)), "42"},
        {QVariant(2.5), "2.500000e+00"},
        {QVariant(QStringLiteral("Sala 1")), "Sala 1"},
        {QVariant(true), "TRUE"},
        {QVariant::fromValue<uchar>(10), "0x0A"},
        {QVariant(QDate(2024, 3, 5)), "03 05 24"},
        {QVariant::fromValue(CDateTime(2024, 3, 5, 14, 30, 0)), "03 05 24"},
        {QVariant(QVariantList{1, 2}), "Array of VT_I4"},
        {QVariant::fromValue<quint32>(7), "VT_UI4"},
        {QVariant(QSize(1, 1)), "Fish"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantToText(c.value), c.text) << c.value.typeName();
}

using FirstFreeNumberTest = SchoolDbFixture;

TEST_F(FirstFreeNumberTest, FindsTheFirstGapAboveZero) {
    // Counting starts at 1, so zero and negative values fill no place: {-5, 1} gives 2. Order and
    // repeats do not matter either: {3, 1, 2, 2} gives 4.
    struct Case {
        QList<int> values;
        int expected;
    } cases[] = {
        {{1, 2, 3, 5}, 4}, {{2, 3}, 1},  {{}, 1},           {{1, 2, 3}, 4},
        {{0, 1, 2}, 3},    {{-5, 1}, 2}, {{3, 1, 2, 2}, 4},
    };
    for (const auto& c : cases) {
        db->Execute("DELETE FROM ReuniaoHoras");
        int id = 0;
        // IDHora goes up with each row, so Hora can repeat a value without two rows being alike.
        for (int v : c.values)
            db->Execute("INSERT INTO ReuniaoHoras (NumEpoca, IDDia, IDHora, Hora) VALUES (1, 1, ?, ?)",
                        QVariantList{++id, v});
        EXPECT_EQ(GetFirstFreeNumber(db.get(), "ReuniaoHoras", "Hora"), c.expected);
    }
    // SQL cannot bind a column name as a parameter, so a text that is more than a name has to end
    // in an exception.
    EXPECT_THROW(GetFirstFreeNumber(db.get(), "ReuniaoHoras", "Hora; DROP TABLE Aulas"), CADOException);
    EXPECT_THROW(GetFirstFreeNumber(db.get(), "NoSuchTable", "Hora"), CADOException);
}

using MesmaChaveTest = SchoolDbFixture;

// The store's key comparisons must agree with the schema's: each pair is compared by the key of
// Turmas itself.
TEST_F(MesmaChaveTest, AgreesWithTheKeysOfTheSchema) {
    // The pairs probe the edges of case folding: accents, a trailing space, empty text, ß against
    // SS, and signs beside the letters in ASCII, where [ and { lie 32 apart just as A and a do. No
    // expected answers are listed, because the database supplies them.
    const std::pair<const char*, const char*> pares[] = {
        {"7A", "7A"},  {"7A", "7a"}, {"12e", "12E"}, {"Sala-B1", "sALA-b1"}, {"ÇA", "çA"}, {"É", "é"},
        {"7A", "7A "}, {"", ""},     {"A", ""},      {"Ab", "Ac"},           {"[", "{"},   {"@", "`"},
        {"ß", "SS"},   {"İ", "i"},   {"Z", "z"},
    };
    for (const auto& [a, b] : pares) {
        db->Execute("DELETE FROM Turmas");
        db->Execute("INSERT INTO Turmas (Sigla, Titulo) VALUES (?, '')", {QString::fromUtf8(a)});
        CADORecordset rs(db.get());
        // The table holds only the row with a, so the count is 1 when the column takes b for the
        // same key and 0 otherwise. A bound value brings no collation of its own, so the one of
        // Sigla decides.
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM Turmas WHERE Sigla=?"), {QString::fromUtf8(b)});
        int n = 0;
        rs.GetFieldValueInt(0, n);
        EXPECT_EQ(MesmaChave(QString::fromUtf8(a), QString::fromUtf8(b)), n == 1) << a << " / " << b;
    }
}
