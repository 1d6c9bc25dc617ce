#pragma once

#include <string>

// Trace log of the whole program. Every call is static and thread-safe.
// A message is written when the log is active and its level is at least the
// trace level: level 3 for errors, 2 for diagnostics, 1 for start-up notes.
class CTrcLogger {
public:
    static void Log(int level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    static void SetTraceLevel(int level);
    static int GetTraceLevel();
    // Folder of the log file; the empty text means the current directory.
    static void SetLogDir(const std::string& dir);
    // The log file is named "Trace_<postfix>.log".
    static void SetNamePostfix(const std::string& postfix);
    static void SetLogActive(bool active);
    static void Flush();

    // The path of the log file as it is (or will be) written.
    static std::string GetLogPath();
};
