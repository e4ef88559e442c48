#include "engine/analytics/JsonlAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using Writer = std::shared_ptr<JsonLineSink>;

std::string Line(const std::string& members) { return "{" + JsonTimestampField() + "," + members + "}"; }

class LineProgression final : public ProgressionClient {
public:
    explicit LineProgression(Writer w) : writer_(std::move(w)) {}
    void Initialize() override { writer_->Write(Line("\"event\":\"initialize\"")); }
    void NewProgressionEvent(ProgressionStatus status, const std::string& p) override {
        const char* s = status == ProgressionStatus::Start ? "start" : status == ProgressionStatus::Complete ? "complete" : "fail";
        writer_->Write(Line("\"event\":\"progression\",\"status\":\"" + std::string(s) + "\",\"progression01\":" + JsonQuote(p)));
    }
    void NewDesignEvent(const std::string& id) override { writer_->Write(Line("\"event\":\"design\",\"eventId\":" + JsonQuote(id))); }

private:
    Writer writer_;
};

class LineParameters final : public ParametersClient {
public:
    explicit LineParameters(Writer w) : writer_(std::move(w)) {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"parameters\":{";
        bool first = true;
        for (const auto& [k, v] : parameters.values()) {
            members += (first ? "" : ",") + JsonQuote(k) + ":" + std::to_string(v);
            first = false;
        }
        writer_->Write(Line(members + "}"));
    }

private:
    Writer writer_;
};

class LineAttribution final : public AttributionClient {
public:
    explicit LineAttribution(Writer w) : writer_(std::move(w)) {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"values\":{";
        bool first = true;
        for (const auto& [k, v] : values) {
            members += (first ? "" : ",") + JsonQuote(k) + ":" + JsonQuote(v);
            first = false;
        }
        writer_->Write(Line(members + "}"));
    }

private:
    Writer writer_;
};

}  // namespace

AnalyticsClients MakeJsonlAnalytics(std::shared_ptr<JsonLineSink> progression, std::shared_ptr<JsonLineSink> parameters,
                                    std::shared_ptr<JsonLineSink> attribution) {
    AnalyticsClients clients;
    clients.progression = std::make_unique<LineProgression>(progression);
    clients.parameters = std::make_unique<LineParameters>(parameters);
    clients.attribution = std::make_unique<LineAttribution>(attribution);
    for (const Writer& w : {progression, parameters, attribution}) clients.flushers.push_back([w] { w->Flush(); });
    return clients;
}

std::string JsonTimestampField() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\"time\":\"%04d-%02d-%02dT%02d:%02d:%02d.%03dZ\"", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace engine
