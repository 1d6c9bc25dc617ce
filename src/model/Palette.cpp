/*
 * Holds one constant table of 44 colours and hands them out by value. The first 40 entries are
 * chosen by a colour index that wraps round, and the last four sit at fixed positions, each read
 * through a function of its own. A negative index is answered with the first of those four.
 */
#include "model/Palette.h"

namespace {

// The modulus of the wrap and also the position of the first fixed colour. Adding or removing a
// lesson colour means changing this, the table's size and the literal positions 40 to 43 below
// together.
constexpr int kLessonColors = 40;

constexpr OrvoColor kPalette[44] = {
    MakeOrvoColor(255, 99, 71),
    MakeOrvoColor(218, 165, 32),
    MakeOrvoColor(50, 205, 50),
    MakeOrvoColor(255, 215, 0),
    MakeOrvoColor(176, 224, 230),
    MakeOrvoColor(221, 160, 221),
    MakeOrvoColor(245, 222, 179),
    MakeOrvoColor(176, 196, 222),
    MakeOrvoColor(210, 105, 30),
    MakeOrvoColor(240, 230, 140),
    MakeOrvoColor(188, 143, 143),
    MakeOrvoColor(216, 191, 216),
    MakeOrvoColor(0, 255, 255),
    MakeOrvoColor(154, 205, 50),
    MakeOrvoColor(0, 191, 255),
    MakeOrvoColor(173, 255, 47),
    MakeOrvoColor(70, 130, 180),
    MakeOrvoColor(238, 130, 238),
    MakeOrvoColor(192, 192, 192),
    MakeOrvoColor(230, 230, 250),
    MakeOrvoColor(240, 128, 128),
    MakeOrvoColor(244, 164, 96),
    MakeOrvoColor(127, 255, 212),
    MakeOrvoColor(255, 255, 0),
    MakeOrvoColor(255, 140, 0),
    MakeOrvoColor(152, 251, 152),
    MakeOrvoColor(147, 112, 219),
    MakeOrvoColor(143, 188, 143),
    MakeOrvoColor(255, 182, 193),
    MakeOrvoColor(189, 183, 107),
    MakeOrvoColor(240, 248, 255),
    MakeOrvoColor(255, 248, 220),
    MakeOrvoColor(34, 136, 34),
    MakeOrvoColor(255, 160, 122),
    MakeOrvoColor(135, 206, 235),
    MakeOrvoColor(245, 245, 220),
    MakeOrvoColor(219, 112, 147),
    MakeOrvoColor(32, 178, 170),
    MakeOrvoColor(233, 150, 122),
    MakeOrvoColor(122, 161, 224),
    // Fixed colours: no room, empty cell, selected fill, selected text.
    MakeOrvoColor(255, 255, 255),
    MakeOrvoColor(0, 127, 127),
    MakeOrvoColor(105, 105, 105),
    MakeOrvoColor(136, 206, 250),
};

} // namespace

OrvoColor GetPaletteColor(int colorIndex) {
    // The colour index of an assignment not yet given one is -1; never index outside the table.
    if (colorIndex < 0)
        return GetPaletteExtraColor();
    // The wrap stops short of the fixed colours: 39 gives the last lesson colour, 40 the first
    // again and 85 gives entry 5.
    return kPalette[colorIndex % kLessonColors];
}

OrvoColor GetPaletteExtraColor() {
    return kPalette[40];
}
OrvoColor GetPaletteEmptyCellColor() {
    return kPalette[41];
}
OrvoColor GetPaletteSelectedFillColor() {
    return kPalette[42];
}
OrvoColor GetPaletteSelectedTextColor() {
    return kPalette[43];
}
