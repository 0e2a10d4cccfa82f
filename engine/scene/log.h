#pragma once
// Developer log: one line per message, never shown to the child.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

/// One line of the developer log.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// Writes an information line.
void LogInfo(std::string_view text);
/// Writes an error line.
void LogError(std::string_view text);

/// Receives every log line; the default sink writes "info: ..." / "error: ..." to stderr.
using LogSink = std::function<void(const LogLine&)>;

/// Replaces the stderr writer for the lifetime of the object (used by tests and the runner).
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink m_previous;
};

/// Collects the lines written while it lives, instead of printing them.
class LogCapture {
public:
    LogCapture();
    /// Every line captured so far.
    const std::vector<LogLine>& Lines() const { return m_lines; }
    /// How many captured lines equal text exactly.
    int Count(std::string_view text) const;
    /// How many captured lines contain text.
    int CountContaining(std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    ScopedLogSink m_sink;
};

} // namespace engine
