#include "TrcLogger.h"

#include "platform/BasesAbertas.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

struct LoggerState {
    std::mutex mutex;
    int level = 1;
    bool active = true;
    std::string dir;
    std::string postfix = "ORVO";
    std::shared_ptr<spdlog::logger> logger;
};

// The log's lines appended to the file open on the descriptor the check of the working files
// gave (CBasesAbertas::AbreTrabalho), buffered as a file sink's are.
class SinkDescritor : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit SinkDescritor(std::FILE* ficheiro) : m_pFicheiro(ficheiro) {}
    ~SinkDescritor() override { std::fclose(m_pFicheiro); }
    SinkDescritor(const SinkDescritor&) = delete;
    SinkDescritor& operator=(const SinkDescritor&) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t linha;
        formatter_->format(msg, linha);
        std::fwrite(linha.data(), 1, linha.size(), m_pFicheiro);
    }
    void flush_() override { std::fflush(m_pFicheiro); }

private:
    std::FILE* m_pFicheiro;
};

LoggerState& state() {
    static LoggerState s;
    return s;
}

std::string pathOf(const LoggerState& s) {
    std::filesystem::path p = s.dir.empty() ? std::filesystem::path(".") : std::filesystem::path(s.dir);
    return (p / ("Trace_" + s.postfix + ".log")).string();
}

// Called with the mutex held. A log that cannot be opened stays closed: tracing
// must never stop the program.
spdlog::logger* loggerOf(LoggerState& s) {
    if (!s.logger) {
        // The log takes the program's own name in a folder the user chose, and opens at the first
        // line, before any database is open: whatever else sits there (an open database's files,
        // any file of SQLite's, a link, a pipe) is never opened for writing, and the log stays
        // closed.
        const CBasesAbertas::STrabalho trabalho =
            CBasesAbertas::AbreTrabalho(QString::fromStdString(pathOf(s)), true);
        if (trabalho.fd < 0)
            return nullptr;
        std::FILE* ficheiro = ::fdopen(trabalho.fd, "a");
        if (!ficheiro) {
            ::close(trabalho.fd);
            return nullptr;
        }
        try {
            auto sink = std::make_shared<SinkDescritor>(ficheiro);
            s.logger = std::make_shared<spdlog::logger>("orvo", sink);
            s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %v");
            s.logger->set_level(spdlog::level::trace);
            s.logger->flush_on(spdlog::level::warn);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return s.logger.get();
}

void reopen(LoggerState& s) {
    if (s.logger)
        s.logger->flush();
    s.logger.reset();
}

} // namespace

void CTrcLogger::Log(int level, const char* format, ...) {
    LoggerState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.active || level < s.level || format == nullptr)
            return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();

    std::lock_guard lock(s.mutex);
    if (auto* logger = loggerOf(s)) {
        const auto lvl = level >= 3   ? spdlog::level::err
                         : level == 2 ? spdlog::level::debug
                                      : spdlog::level::info;
        logger->log(lvl, "[{}] {}", level, text);
        if (level >= 3)
            logger->flush();
    }
}

void CTrcLogger::SetTraceLevel(int level) {
    std::lock_guard lock(state().mutex);
    state().level = level;
}

int CTrcLogger::GetTraceLevel() {
    std::lock_guard lock(state().mutex);
    return state().level;
}

void CTrcLogger::SetLogDir(const std::string& dir) {
    std::lock_guard lock(state().mutex);
    if (state().dir != dir) {
        state().dir = dir;
        reopen(state());
    }
}

void CTrcLogger::SetNamePostfix(const std::string& postfix) {
    std::lock_guard lock(state().mutex);
    if (state().postfix != postfix) {
        state().postfix = postfix;
        reopen(state());
    }
}

void CTrcLogger::SetLogActive(bool active) {
    std::lock_guard lock(state().mutex);
    state().active = active;
}

void CTrcLogger::Flush() {
    std::lock_guard lock(state().mutex);
    if (state().logger)
        state().logger->flush();
}

std::string CTrcLogger::GetLogPath() {
    std::lock_guard lock(state().mutex);
    return pathOf(state());
}
