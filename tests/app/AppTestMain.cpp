// The main of the main window's tests: the program's own application class, so that its guard
// of the event loop is the one the tests run under.
#include "app/OrvoApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    COrvoApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
