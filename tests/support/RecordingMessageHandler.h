#pragma once

#include "platform/MessageHandler.h"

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

    void ShowError(const QString& text) override {
        std::lock_guard lock(mutex_);
        errors << text;
    }
    int Ask(const QString& text, int) override {
        std::lock_guard lock(mutex_);
        questions << text;
        return answer;
    }

private:
    std::mutex mutex_;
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
