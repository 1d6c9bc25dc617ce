#pragma once

#include <QGuiApplication>

#include <clocale>
#include <string>

// Fonts need a QGuiApplication (on the offscreen platform in tests). It is made once, on the
// first call, and kept for the whole run. Its constructor sets the C library's locale from the
// environment; the locale the tests started with is put back, so that tests stay independent
// of their order; ScopedCLocale sets a locale on purpose for one test.
inline void EnsureGuiApp() {
    if (QGuiApplication::instance())
        return;
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    static int argc = 1;
    static char nome[] = "orvo-tests";
    static char* argv[] = {nome, nullptr};
    new QGuiApplication(argc, argv);
    std::setlocale(LC_ALL, anterior.c_str());
}

// Sets the C library's locale for one scope (when the system has it) and restores the previous.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* nome) : m_anterior(std::setlocale(LC_ALL, nullptr)) {
        m_ok = std::setlocale(LC_ALL, nome) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_anterior.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_anterior;
    bool m_ok = false;
};
