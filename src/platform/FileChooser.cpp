/*
 * Keeps the process's one file chooser behind a mutex. Install swaps it and Current hands out
 * shared ownership, so a chooser in use outlives its replacement.
 */
#include "platform/FileChooser.h"

#include <mutex>

namespace {

class CNoFileChooser : public CFileChooser {
public:
    bool EscolheFicheiroGravar(const QString&, const QStringList&, const QStringList&, const QString&,
                               const QString&, QString&, int&) override {
        // The path and filter are left untouched.
        return false;
    }
};

std::mutex& chooserMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<CFileChooser>& installedChooser() {
    static std::shared_ptr<CFileChooser> c;
    return c;
}

} // namespace

std::shared_ptr<CFileChooser> CFileChooser::Install(std::shared_ptr<CFileChooser> chooser) {
    std::lock_guard lock(chooserMutex());
    auto previous = installedChooser();
    installedChooser() = std::move(chooser);
    return previous;
}

std::shared_ptr<CFileChooser> CFileChooser::Current() {
    std::lock_guard lock(chooserMutex());
    if (installedChooser())
        return installedChooser();
    // Kept apart from the installed one, so Install returns null when none was set.
    static auto fallback = std::make_shared<CNoFileChooser>();
    return fallback;
}
