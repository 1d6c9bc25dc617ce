#pragma once

#include <QString>

#include <string>

// Text on the wire to the coordination server is in the Windows ANSI code page
// (Windows-1252), as the server and the other clients expect it.
class CAnsiCodec {
public:
    // False when the text holds a character that Windows-1252 cannot express.
    static bool ToAnsi(const QString& text, std::string& out);
    // Every byte maps to a character: the five bytes that Windows-1252 leaves
    // undefined become the code points of the same value, as Windows does.
    static QString FromAnsi(const char* data, size_t size);
};
