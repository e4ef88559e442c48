// The engine log: every diagnostic of the game goes through here. Messages keep their rich-text
// colour tags ("<color=cyan>...</color>"); a sink decides what to do with them.
#pragma once

#include <cstdio>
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

// Whether text written to `stream` may carry colour codes: it is a terminal, and the user has not
// asked for none (NO_COLOR set and not empty, as no-color.org has it).
bool ColourWanted(std::FILE* stream);

// Writes to stderr the entries at `least` and above (Warning: only faults, for --quiet). The
// designers' colour tags become ANSI colours when asked to (a terminal) and are dropped otherwise,
// so a pipe or a file gets the plain words.
class TerminalLogSink final : public LogSink {
public:
    explicit TerminalLogSink(bool ansiColours, LogLevel least = LogLevel::Info);
    void Write(const LogEntry& entry) override;

    // "<color=cyan> x </color>" -> "\x1b[36m x \x1b[0m" with `ansi`, else "x". A colour this
    // terminal has no code for leaves its text uncoloured.
    static std::string RenderColourTags(std::string_view message, bool ansi);

private:
    bool ansiColours_;
    LogLevel least_;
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
