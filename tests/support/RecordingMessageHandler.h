#pragma once

#include "platform/MessageHandler.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>

// Records every error box and question; answers questions with a fixed reply.
// Installed for the lifetime of the object.
class RecordingMessageHandler : public CMessageHandler {
public:
    QStringList errors;
    QStringList questions;
    int answer = IDYES;
    // Caption and icon of every box and question, in the order shown.
    QStringList captions;
    QList<int> icons;
    int beeps = 0;

    void ShowError(const QString& text) override {
        std::lock_guard lock(mutex_);
        errors << text;
    }
    int Ask(const QString& text, int) override {
        std::lock_guard lock(mutex_);
        questions << text;
        return answer;
    }
    void ShowBox(const QString& text, const QString& caption, int icon) override {
        std::lock_guard lock(mutex_);
        errors << text;
        captions << caption;
        icons << icon;
    }
    int AskBox(const QString& text, const QString& caption, int, int icon) override {
        std::lock_guard lock(mutex_);
        questions << text;
        captions << caption;
        icons << icon;
        return answer;
    }
    void Beep(int) override {
        std::lock_guard lock(mutex_);
        ++beeps;
    }
    // The errors so far, read under the lock: for tests where a worker thread (an export) may
    // still report while the test reads.
    QStringList Erros() const {
        std::lock_guard lock(mutex_);
        return errors;
    }

private:
    mutable std::mutex mutex_;
};

// Installs a recording handler for one scope and restores the previous one.
class ScopedMessageRecorder {
public:
    ScopedMessageRecorder() : handler(std::make_shared<RecordingMessageHandler>()) {
        previous_ = CMessageHandler::Install(handler);
    }
    ~ScopedMessageRecorder() { CMessageHandler::Install(previous_); }
    RecordingMessageHandler* operator->() const { return handler.get(); }

    std::shared_ptr<RecordingMessageHandler> handler;

private:
    std::shared_ptr<CMessageHandler> previous_;
};
