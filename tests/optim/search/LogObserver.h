#pragma once

#include "optim/search/OptimizaObserver.h"

#include <QString>

#include <mutex>

// A run's log as a window keeps it, read by the tests once the run has ended. A failure is in the
// log too, which is all these tests read.
class LogObserver : public COptimizaObserver {
public:
    void OnFalhaExecucao(const QString&) override {}
    void AppendLog(const QString& texto, bool) override {
        std::lock_guard lock(m_Mutex);
        m_sLog += texto;
    }
    QString Log() const {
        std::lock_guard lock(m_Mutex);
        return m_sLog;
    }

private:
    mutable std::mutex m_Mutex;
    QString m_sLog;
};
