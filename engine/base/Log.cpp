/*
 * Hands each message to the registered sinks under one lock, and turns colour tags into terminal
 * codes or plain text. Info, Warning and Error all pass through Log::Write, which builds one entry
 * and gives it to the sinks in the order they were added, on the caller's own thread. Adding and
 * removing take the same lock, so the list cannot change during a write, and once RemoveSink
 * returns no write is still using that sink.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace engine {
namespace {

// The log is written from the main thread, but the analytics writer and the save code may log from
// their own threads, so the sink list takes a lock.
std::mutex& SinkMutex() {
    // Built on first use, as is the list below, so a static object in another source file can log
    // or add a sink during start-up.
    static std::mutex m;
    return m;
}
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

// Null for a name not in the table; orange shares yellow's code.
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

bool ColourWanted(std::FILE* stream) {
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour && *noColour) return false;
    return ::isatty(::fileno(stream)) != 0;
}

TerminalLogSink::TerminalLogSink(bool ansiColours, LogLevel least) : ansiColours_(ansiColours), least_(least) {}

std::string TerminalLogSink::RenderColourTags(std::string_view message, bool ansi) {
    std::string out;
    out.reserve(message.size());
    std::size_t i = 0;
    while (i < message.size()) {
        // compare() shortens the count near the end of the message, so a tail of fewer than seven
        // characters simply fails to match. A tag with no '>' falls through to the last line of
        // the loop and is kept as ordinary text.
        if (message.compare(i, 7, "<color=") == 0) {
            auto close = message.find('>', i);
            if (close != std::string_view::npos) {
                const char* code = AnsiFor(message.substr(i + 7, close - (i + 7)));
                if (ansi && code) out += code;
                i = close + 1;
                continue;
            }
        } else if (message.compare(i, 8, "</color>") == 0) {
            if (ansi) out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += message[i++];
    }
    // The designers pad coloured text with spaces ("<color=cyan> Update detected! </color>"); without
    // the colour the padding is only a stray space at the ends of the line.
    if (!ansi && out.size() != message.size()) {
        // The size differs only when a tag was dropped, so an untagged message keeps its own
        // spaces. For " x " first and last are both 1, giving a length of 1; the npos case is text
        // of nothing but spaces, where substr would throw.
        const auto first = out.find_first_not_of(' ');
        out = first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(' ') - first + 1);
    }
    return out;
}

void TerminalLogSink::Write(const LogEntry& entry) {
    // Relies on LogLevel being declared from least to most severe.
    if (entry.level < least_) return;
    const char* prefix = entry.level == LogLevel::Error ? "error: " : entry.level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, RenderColourTags(entry.message, ansiColours_).c_str());
}

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // The mutex is not recursive and stays held while the sinks run, so a sink must not log, add
    // or remove sinks from its Write.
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
    // Drops every occurrence, so a sink added twice is gone after one call; an unknown sink
    // changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace engine
