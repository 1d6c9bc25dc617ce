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
// The same line as text, without its line end.
QString TextoLinha(const QStringList& campos);
// The file name with ".csv" added unless its extension already is "csv" (letter case ignored).
QString NomeCsv(const QString& caminho);
// Writes the bytes whole into the file named NomeCsv(caminho). A failure shows "Erro na abertura
// do ficheiro %s, erro: %s" and leaves no file behind; the answer says whether it was written.
bool GravaFicheiro(const QString& caminho, const QByteArray& dados);

} // namespace TextoCsv
