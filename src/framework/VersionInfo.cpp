/*
 * Reads dotted version texts into numbers and compares them from the major field down.
 */
#include "framework/VersionInfo.h"

#include "controls/FMEdit.h"

bool ParseVersionString(const QString& text, int numbers[4]) {
    QString resto = text;
    int partes = 0;
    // The loop ends when nothing follows a dot, so "18.1." counts two parts and is refused.
    while (!resto.isEmpty()) {
        const qsizetype ponto = resto.indexOf(QLatin1Char('.'));
        const QString parte = ponto < 0 ? resto : resto.left(ponto);
        if (partes < 4)
            numbers[partes] = FMEdit::ToInt(parte);
        ++partes;
        resto = ponto < 0 ? QString() : resto.mid(ponto + 1);
    }
    return partes >= 3;
}

bool VersionInfo::IsNewerThan(const QString& text) const {
    int outra[4] = {0, 0, 0, 0};
    if (!ParseVersionString(text, outra))
        return false;
    const int esta[4] = {major, minor, build, revision};
    for (int i = 0; i < 4; ++i)
        if (esta[i] != outra[i])
            return esta[i] > outra[i];
    return false;
}

QString VersionInfo::Format() const {
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}
