#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("ORVO %d\n", COrvoSettings::MajorVersion);
    return 0;
}
