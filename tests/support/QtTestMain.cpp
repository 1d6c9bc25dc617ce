// The main of the tests of windows: one QApplication (offscreen under ctest) for every test, and
// the watch over the boxes they open.
#include "support/VigiaCaixas.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstalaVigiaCaixas();
    return RUN_ALL_TESTS();
}
