#pragma once

#include <QString>

// A program version as four numbers (major, minor, build, revision) with the address it can be
// downloaded from, as the update server's file gives them.
class VersionInfo {
public:
    // The running program's version text.
    static constexpr const char* VersaoActual = "18.1.6.3199";

    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    QString endereco;

    // Whether this version is greater than the one in the text, field by field; false when the
    // text is not a version.
    bool IsNewerThan(const QString& text) const;
    // "%d.%d.%d.%d".
    QString Format() const;
};

// Splits a dot-separated text into up to four numbers (the leading digits of each part, 0 without
// any); parts after the fourth are counted, not stored; numbers without a part keep their values.
// True when the text had at least three parts.
bool ParseVersionString(const QString& text, int numbers[4]);
