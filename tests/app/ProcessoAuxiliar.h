#pragma once

#include <optional>

// The other programs that the tests of the database's locks start (TrincosBaseDadosTest.cpp)
// are this same executable, run with arguments of their own: their exit code, or nothing when
// the arguments ask for the tests.
std::optional<int> ProcessoAuxiliar(int argc, char** argv);

class QString;
// The program on the database that prints a list to the database itself, then commits when told
// and waits to be killed (SaidasBaseAbertaTest.cpp).
int ProgramaQueImprime(int argc, char** argv, const QString& configuracao, const QString& ficheiro);
