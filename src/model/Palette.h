#pragma once

#include <QColor>

#include <cstdint>

// A colour as the database and the palette keep it: 0x00BBGGRR, red in the low byte.
using OrvoColor = std::uint32_t;

constexpr OrvoColor MakeOrvoColor(int r, int g, int b) {
    return static_cast<OrvoColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int OrvoColorRed(OrvoColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int OrvoColorGreen(OrvoColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int OrvoColorBlue(OrvoColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline QColor ToQColor(OrvoColor c) {
    return QColor(OrvoColorRed(c), OrvoColorGreen(c), OrvoColorBlue(c));
}

// The 40 lesson colours, picked by an assignment's colour index modulo 40.
// A negative index gives the no-room colour.
OrvoColor GetPaletteColor(int colorIndex);

// The four fixed colours after the lesson colours.
OrvoColor GetPaletteExtraColor();        // a class lesson without room; a cell holding lessons
OrvoColor GetPaletteEmptyCellColor();    // a timetable cell holding nothing to show
OrvoColor GetPaletteSelectedFillColor(); // fill and outline of the selected cell
OrvoColor GetPaletteSelectedTextColor(); // text of the selected cell
