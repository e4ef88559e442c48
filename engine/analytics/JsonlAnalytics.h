// Analytics clients that turn each event into one timestamped JSON line and hand it to a line sink,
// one sink per client: files on the desktop (FileAnalytics), browser storage on the web. Every line
// also carries its session's members (AnalyticsSession), numbered across the three clients.
#pragma once

#include <memory>
#include <string>

#include "engine/analytics/AnalyticsClients.h"
#include "engine/analytics/AnalyticsSession.h"

namespace engine {

class JsonLineSink {
public:
    virtual ~JsonLineSink() = default;
    virtual void Write(std::string line) = 0;
    // Writes out what is queued.
    virtual void Flush() = 0;
};

// The engine's flushers flush each sink.
AnalyticsClients MakeJsonlAnalytics(std::shared_ptr<JsonLineSink> progression, std::shared_ptr<JsonLineSink> parameters,
                                    std::shared_ptr<JsonLineSink> attribution, std::shared_ptr<AnalyticsSession> session);

// {"time":"2026-12-22T22:31:05.123Z", ...}: the current UTC time as the first member.
std::string JsonTimestampField();
// A JSON string literal with the quotes.
std::string JsonQuote(const std::string& text);

}  // namespace engine
