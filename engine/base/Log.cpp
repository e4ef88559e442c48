#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The log is written from the main thread, but the analytics writer and the save code may log from
// their own threads, so the sink list takes a lock.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

const char* AnsiFor(std::string_view colour) {
    struct Named { std::string_view name; const char* code; };
    static constexpr Named table[] = {
        {"red", "\x1b[31m"},  {"green", "\x1b[32m"},   {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"}, {"white", "\x1b[37m"},  {"orange", "\x1b[33m"},
    };
    for (const auto& n : table)
        if (n.name == colour) return n.code;
    return nullptr;
}

}  // namespace

TerminalLogSink::TerminalLogSink(bool ansiColours) : ansiColours_(ansiColours) {}

std::string TerminalLogSink::ColourTagsToAnsi(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    std::size_t i = 0;
    while (i < message.size()) {
        if (message.compare(i, 7, "<color=") == 0) {
            auto close = message.find('>', i);
            if (close != std::string_view::npos) {
                if (const char* code = AnsiFor(message.substr(i + 7, close - (i + 7)))) {
                    out += code;
                    i = close + 1;
                    continue;
                }
            }
        } else if (message.compare(i, 8, "</color>") == 0) {
            out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += message[i++];
    }
    return out;
}

void TerminalLogSink::Write(const LogEntry& entry) {
    const char* prefix = entry.level == LogLevel::Error ? "error: " : entry.level == LogLevel::Warning ? "warning: " : "";
    std::string text = ansiColours_ ? ColourTagsToAnsi(entry.message) : entry.message;
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    LogEntry entry{level, std::string(message)};
    for (LogSink* sink : Sinks()) sink->Write(entry);
}

void Log::AddSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace engine
