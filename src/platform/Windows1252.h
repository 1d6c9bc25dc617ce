#pragma once

// The Windows-1252 code page of the files read and written for the Windows platforms: bytes
// below 0x80 and from 0xA0 are the code points of the same value (as in ISO-8859-1); bytes 0x80
// to 0x9F hold the characters of this table, except five that hold none.
namespace Windows1252 {

// The character of a byte; 0 for the five bytes without one (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char16_t Caracter(unsigned char byte);
// The byte of a character; 0 when Windows-1252 cannot hold it (and for U+0000).
unsigned char Byte(char16_t caracter);

} // namespace Windows1252
