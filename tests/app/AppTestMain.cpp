// The main of the main window's tests: the program's own application class, so that its guard
// of the event loop is the one the tests run under.
#include "ProcessoAuxiliar.h"
#include "app/OrvoApplication.h"
#include "support/VigiaCaixas.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (const std::optional<int> codigo = ProcessoAuxiliar(argc, argv))
        return *codigo;
    ::testing::InitGoogleTest(&argc, argv);
    COrvoApplication app(argc, argv);
    InstalaVigiaCaixas();
    return RUN_ALL_TESTS();
}
