/*
 * Checks the conversions between a lesson type's numeric code and its texts, and the colours used
 * for lessons. The type tests run from a table and go both ways, from code to text and back to
 * code. The palette tests pin exact colour values, the wrap of the index and the byte order.
 */
#include "model/LessonType.h"
#include "model/Palette.h"

#include <gtest/gtest.h>

namespace {

// One row per code with the expected texts; accented names are held as UTF-8 and converted before
// each comparison.
struct TypeRow {
    int code;
    const char* sigla;
    const char* sufixo;
    const char* nome;
    const char* externo;
};

// Codes 9 and -1 lie just outside the valid range 1 to 8 and must read the same as 0.
const TypeRow kTypes[] = {
    {0, "NUL", "", "", ""},
    {1, "Teo", " (T)", "Teórica", "T"},
    {2, "Pra", " (P)", "Prática", "PL"},
    {3, "TP", " (T/P)", "Teórica / Prática", "TP"},
    {4, "Lab", " (L)", "Laboratório", "TL"},
    {5, "Sem", " (S)", "Seminário", "S"},
    {6, "Est", " (E)", "Estágio", "E"},
    {7, "Tut", " (OT)", "Orient. Tutorial", "OT"},
    {8, "Cam", " (TC)", "Trab. Campo", "TC"},
    {9, "NUL", "", "", ""},
    {-1, "NUL", "", "", ""},
};

TEST(LessonType, TextsOfEveryCode) {
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.code);
        LessonType t(row.code);
        EXPECT_EQ(t.GetSigla(), QString::fromUtf8(row.sigla));
        EXPECT_EQ(t.GetSufixo(), QString::fromUtf8(row.sufixo));
        EXPECT_EQ(t.GetNome(), QString::fromUtf8(row.nome));
        EXPECT_EQ(t.GetCodigoExterno(), QString::fromUtf8(row.externo));
        // The stored abbreviation reads back as the same code (outside codes as none).
        const int expected = (row.code >= 1 && row.code <= 8) ? row.code : 0;
        EXPECT_EQ(LessonType::FromSigla(t.GetSigla()).GetCode(), expected);
        EXPECT_EQ(LessonType::FromCodigoExterno(t.GetCodigoExterno()).GetCode(), expected);
    }
    // The suffix as the assignment windows show it, without its brackets.
    EXPECT_EQ(LessonType(3).GetSufixoCurto(), QStringLiteral("T/P"));
    EXPECT_EQ(LessonType(7).GetSufixoCurto(), QStringLiteral("OT"));
    EXPECT_EQ(LessonType(0).GetSufixoCurto(), QString());
}

TEST(LessonType, ConversionsFromText) {
    const struct {
        const char* text;
        int fromSigla;
        int fromExterno;
    } cases[] = {
        {"Lab", 4, 0}, {"lab", 0, 0}, {"NUL", 0, 0}, {"pl", 0, 2}, {"PL", 0, 2},
        {"ot", 0, 7},  {"T", 0, 1},   {"Teo", 1, 0}, {"", 0, 0},   {"XX", 0, 0},
    };
    // The two readings differ in case: "lab" is no abbreviation, but "pl" and "PL" both give
    // external code 2. Nor do they mix: "T" is known only as an external code and "Teo" only as an
    // abbreviation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LessonType::CodeFromSigla(QString::fromUtf8(c.text)), c.fromSigla);
        EXPECT_EQ(LessonType::FromCodigoExterno(QString::fromUtf8(c.text)).GetCode(), c.fromExterno);
    }
}

TEST(LessonType, OrderAndEquality) {
    EXPECT_TRUE(LessonType(0) < LessonType(1));
    EXPECT_TRUE(LessonType(1) < LessonType(2));
    EXPECT_FALSE(LessonType(2) < LessonType(2));
    EXPECT_EQ(LessonType(3), LessonType(3));
    EXPECT_NE(LessonType(3), LessonType(4));
    LessonType a;
    EXPECT_EQ(a.GetCode(), 0);
    // Assign returns the object, so its new code can be read in the same expression.
    EXPECT_EQ(a.Assign(LessonType(5)).GetCode(), 5);
}

TEST(Palette, LessonColoursWrapAtForty) {
    // Indexes 0 to 39 are the distinct positions: 40 starts again at the first colour and 41 gives
    // the second.
    EXPECT_EQ(GetPaletteColor(0), MakeOrvoColor(255, 99, 71));
    EXPECT_EQ(GetPaletteColor(40), MakeOrvoColor(255, 99, 71));
    EXPECT_EQ(GetPaletteColor(41), MakeOrvoColor(218, 165, 32));
    EXPECT_EQ(GetPaletteColor(39), MakeOrvoColor(122, 161, 224));
    // Red sits in the low byte, as the stored colour values have it.
    EXPECT_EQ(GetPaletteColor(0), 0x004763FFu);
}

TEST(Palette, FixedColours) {
    EXPECT_EQ(GetPaletteExtraColor(), MakeOrvoColor(255, 255, 255));
    EXPECT_EQ(GetPaletteEmptyCellColor(), MakeOrvoColor(0, 127, 127));
    EXPECT_EQ(GetPaletteSelectedFillColor(), MakeOrvoColor(105, 105, 105));
    EXPECT_EQ(GetPaletteSelectedTextColor(), MakeOrvoColor(136, 206, 250));
    // An assignment without a colour index yet shows as a lesson without room.
    EXPECT_EQ(GetPaletteColor(-1), GetPaletteExtraColor());
}

} // namespace
