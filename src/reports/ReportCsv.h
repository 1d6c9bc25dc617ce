#pragma once

#include <QByteArray>
#include <QString>

class ReportTable;

// The ";"-separated export of a report list, as spreadsheets on Windows read it (TextoCsv):
// the list's title line when it has one, the heading line, then one line per exported line in
// display order.
namespace ReportCsv {

QByteArray Conteudo(const ReportTable& tabela);
// The file name proposed: the export name made a valid file name, with ".csv".
QString NomeProposto(const ReportTable& tabela);
// Writes the export at the path (completed); on an open or write failure the box "Erro na
// abertura do ficheiro %s. %s" is shown, no file is left and the answer is false.
bool Grava(const ReportTable& tabela, const QString& caminho);
// Asks for the file of a ";"-separated export (CFileChooser, "Exportar Para", the name
// proposed); false when cancelled.
bool EscolheFicheiro(const QString& nomeProposto, QString& caminho);
// Asks for the file and writes it; false when cancelled or not written.
bool Exporta(const ReportTable& tabela);

} // namespace ReportCsv
