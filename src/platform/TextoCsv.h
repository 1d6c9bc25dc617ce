#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ";"-separated text files read by spreadsheets on Windows: Windows-1252, CR LF line ends,
// every field followed by ";", a field holding ";", a quote or a line break quoted with its
// quotes doubled.
namespace TextoCsv {

// The text in Windows-1252; a character it cannot hold becomes "?".
QByteArray ParaWindows1252(const QString& texto);
// The same, telling whether some character had to become "?".
QByteArray ParaWindows1252(const QString& texto, bool& substituiu);
// One field, quoted when it must be.
QString Campo(const QString& texto);
// One line: each field followed by ";", then CR LF, in Windows-1252.
QByteArray Linha(const QStringList& campos);

} // namespace TextoCsv
