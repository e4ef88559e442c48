// The engine log: every diagnostic of the game goes through here. Messages keep their rich-text
// colour tags ("<color=cyan>...</color>"); a sink decides what to do with them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes to stderr; turns colour tags into ANSI colours when asked to (a terminal), else strips
// nothing and prints the message as it is.
class TerminalLogSink final : public LogSink {
public:
    explicit TerminalLogSink(bool ansiColours);
    void Write(const LogEntry& entry) override;

    // "<color=cyan> x </color>" -> "\x1b[36m x \x1b[0m"; unknown colours keep their text uncoloured.
    static std::string ColourTagsToAnsi(std::string_view message);

private:
    bool ansiColours_;
};

// Keeps every entry; tests read it back.
class MemoryLogSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    std::vector<LogEntry> entries;
};

// Process-wide log with any number of sinks. Sinks are observed, not owned: whoever adds one removes
// it before it goes away (LogSinkScope does that).
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
};

class LogSinkScope {
public:
    explicit LogSinkScope(LogSink& sink) : sink_(sink) { Log::AddSink(&sink_); }
    ~LogSinkScope() { Log::RemoveSink(&sink_); }
    LogSinkScope(const LogSinkScope&) = delete;
    LogSinkScope& operator=(const LogSinkScope&) = delete;

private:
    LogSink& sink_;
};

}  // namespace engine
