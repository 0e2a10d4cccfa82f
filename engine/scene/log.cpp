/*
 * Passes each line to the trace and then to the current sink, under one lock. ScopedLogSink swaps
 * its sink in and puts the previous one back when it ends, so nested ones must end in reverse
 * order of creation.
 */
#include "engine/scene/log.h"

#include "engine/scene/trace.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

void WriteToStderr(const LogLine& line) {
    const char* level = line.level == LogLevel::Info ? "info" : "error";
    std::fprintf(stderr, "%s: %s\n", level, line.text.c_str());
}

LogSink& CurrentSink() {
    // Built on first use, so logging from another file's static initialiser finds a sink.
    static LogSink sink = WriteToStderr;
    return sink;
}

// The main thread may log while the first scene is built on another one.
std::recursive_mutex& WriteLock() {
    // Recursive, so a sink that logs again on the same thread does not deadlock.
    static std::recursive_mutex lock;
    return lock;
}

void Write(LogLevel level, std::string_view text) {
    const std::lock_guard guard(WriteLock());
    LogLine line{level, std::string(text)};
    Trace(level == LogLevel::Info ? "log-info" : "log-error", line.text);
    CurrentSink()(line);
}

} // namespace

void LogInfo(std::string_view text) {
    Write(LogLevel::Info, text);
}
void LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

ScopedLogSink::ScopedLogSink(LogSink sink)
    : m_previous(std::exchange(CurrentSink(), std::move(sink))) {}
ScopedLogSink::~ScopedLogSink() {
    CurrentSink() = std::move(m_previous);
}

// m_sink is declared after m_lines: the list exists before lines arrive, and the sink is removed
// before the list is destroyed.
LogCapture::LogCapture() : m_sink([this](const LogLine& line) { m_lines.push_back(line); }) {}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : m_lines) {
        n += line.text == text ? 1 : 0;
    }
    return n;
}

int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (const auto& line : m_lines) {
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace engine
