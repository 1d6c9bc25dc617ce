/*
 * Converts single bytes to UTF-16 code units and back for Windows-1252; both directions read one
 * table, so they stay each other's inverse wherever a character exists.
 */
#include "platform/Windows1252.h"

namespace {

// Code points of bytes 0x80 to 0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kWindows1252Altos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

char16_t Windows1252::Caracter(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252Altos[byte - 0x80] : char16_t{byte};
}

unsigned char Windows1252::Byte(char16_t caracter) {
    if (caracter < 0x80 || (caracter >= 0xA0 && caracter <= 0xFF))
        return static_cast<unsigned char>(caracter);
    // Controls such as U+0081 reach this search and, absent from the table, give 0; 0x2122 sits at
    // k = 25 and gives 0x99.
    for (int k = 0; k < 32; ++k)
        if (kWindows1252Altos[k] != 0 && kWindows1252Altos[k] == caracter)
            return static_cast<unsigned char>(0x80 + k);
    return 0;
}
