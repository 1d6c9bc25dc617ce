#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

class CMainFrame;
class QProcess;
class QString;

// The other programs that the tests of the database's locks start (TrincosBaseDadosTest.cpp)
// are this same executable, run with arguments of their own: their exit code, or nothing when
// the arguments ask for the tests.
std::optional<int> ProcessoAuxiliar(int argc, char** argv);

// The program on the database that prints a list to the database itself, then commits when told
// and waits to be killed (SaidasBaseAbertaTest.cpp).
int ProgramaQueImprime(int argc, char** argv, const QString& configuracao, const QString& ficheiro);

// The first ORVO on the school file (DoisProgramasTest.cpp): it opens the file in its window, says
// "aberta" with whether it may write and the boxes it showed, and closes it once it reads a line.
int ProgramaDetentor(int argc, char** argv, const QString& configuracao, const QString& ficheiro);

// Another program's connection to the database (this executable run with "--ligacao") runs the
// statements and closes it: the lines it printed.
QStringList OutroProgramaNaBase(const QString& ficheiro, const char* sql);

// The next line of a program the test started that begins with `inicio`; empty when the program
// ended first.
QByteArray LinhaDoPrograma(QProcess& programa, const QByteArray& inicio);

// The end of a program a test kills: it waits for a line on its input, changes class 7A's title
// through its own connection, says "gravado" and runs until it is killed.
int GravaQuandoPedidoAteSerMorto(CMainFrame* frame, const QString& titulo);
