/*
 * Keeps one process-wide callback behind a mutex: Install swaps it and hands back the old one,
 * Post passes it the value unchanged.
 */
#include "platform/ProgressHandler.h"

#include <mutex>

namespace {

std::mutex& progressMutex() {
    static std::mutex m;
    return m;
}

CProgressHandler::Callback& installedCallback() {
    static CProgressHandler::Callback c;
    return c;
}

} // namespace

CProgressHandler::Callback CProgressHandler::Install(Callback callback) {
    std::lock_guard lock(progressMutex());
    Callback previous = std::move(installedCallback());
    installedCallback() = std::move(callback);
    return previous;
}

void CProgressHandler::Post(int percentagem) {
    // The copy is called with the mutex released, so a callback may itself call Install without
    // deadlock.
    Callback callback;
    {
        std::lock_guard lock(progressMutex());
        callback = installedCallback();
    }
    if (callback)
        callback(percentagem);
}
