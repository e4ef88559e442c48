/*
 * Turns calls on the three analytics clients into JSON lines. Each client builds only its event's
 * members as text, and a common base puts the time and the session's members in front, closes the
 * object and hands the line to that client's sink. Strings from callers pass through one quoting
 * function, which escapes line breaks and so keeps an event on one line.
 */
#include "engine/analytics/JsonlAnalytics.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/analytics/NumberText.h"

namespace engine {
namespace {

using Writer = std::shared_ptr<JsonLineSink>;
using Session = std::shared_ptr<AnalyticsSession>;

// The time first, then the session's members, then the event's own.
class LineClient {
protected:
    LineClient(Writer w, Session s) : writer_(std::move(w)), session_(std::move(s)) {}
    // `members` needs at least one member and no comma at either end. The session's number
    // advances with each NextLineMembers call, so it is asked once per line; without a session
    // those members are left out.
    void Write(const std::string& members) {
        std::string line = "{" + JsonTimestampField() + ",";
        if (session_) line += session_->NextLineMembers() + ",";
        writer_->Write(line + members + "}");
    }

private:
    Writer writer_;
    Session session_;
};

// std::visit picks the overload for the type held, so a bool comes out as true or false, not as a
// number.
std::string JsonValue(const EventValue& value) {
    struct Text {
        std::string operator()(const std::string& s) const { return JsonQuote(s); }
        std::string operator()(int64_t n) const { return std::to_string(n); }
        std::string operator()(double x) const {
            // JSON has no infinities or NaN; a number that is none is written as null.
            if (!std::isfinite(x)) return "null";
            return ThreeDecimals(x);
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Text{}, value);
}

class LineProgression final : public ProgressionClient, LineClient {
public:
    LineProgression(Writer w, Session s) : LineClient(std::move(w), std::move(s)) {}
    void Initialize() override { Write("\"event\":\"initialize\""); }
    void NewProgressionEvent(ProgressionStatus status, const std::string& p) override {
        const char* s = status == ProgressionStatus::Start ? "start" : status == ProgressionStatus::Complete ? "complete" : "fail";
        Write("\"event\":\"progression\",\"status\":\"" + std::string(s) + "\",\"progression01\":" + JsonQuote(p));
    }
    void NewDesignEvent(const std::string& id) override { Write("\"event\":\"design\",\"eventId\":" + JsonQuote(id)); }
    void NewGameEvent(const std::string& event, const EventMembers& members) override {
        std::string text = "\"event\":" + JsonQuote(event);
        // These sit beside "event" in the same object, in the caller's order: `coins` with amount
        // 5 gives "event":"coins","amount":5. A key given twice is written twice.
        for (const auto& [key, value] : members) text += "," + JsonQuote(key) + ":" + JsonValue(value);
        Write(text);
    }
};

class LineParameters final : public ParametersClient, LineClient {
public:
    LineParameters(Writer w, Session s) : LineClient(std::move(w), std::move(s)) {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"parameters\":{";
        bool first = true;
        for (const auto& [k, v] : parameters.values()) {
            // The comma goes before every entry but the first, so an empty map leaves {}. Entries
            // follow the map's key order.
            members += (first ? "" : ",") + JsonQuote(k) + ":" + std::to_string(v);
            first = false;
        }
        Write(members + "}");
    }
};

class LineAttribution final : public AttributionClient, LineClient {
public:
    LineAttribution(Writer w, Session s) : LineClient(std::move(w), std::move(s)) {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        std::string members = "\"event\":" + JsonQuote(name) + ",\"values\":{";
        bool first = true;
        for (const auto& [k, v] : values) {
            members += (first ? "" : ",") + JsonQuote(k) + ":" + JsonQuote(v);
            first = false;
        }
        // Closes only the nested "values" object; Write adds the outer brace.
        Write(members + "}");
    }
};

}  // namespace

AnalyticsClients MakeJsonlAnalytics(std::shared_ptr<JsonLineSink> progression, std::shared_ptr<JsonLineSink> parameters,
                                    std::shared_ptr<JsonLineSink> attribution, std::shared_ptr<AnalyticsSession> session) {
    AnalyticsClients clients;
    clients.progression = std::make_unique<LineProgression>(progression, session);
    clients.parameters = std::make_unique<LineParameters>(parameters, session);
    clients.attribution = std::make_unique<LineAttribution>(attribution, session);
    // Each flusher holds its own share of the sink, so it still works once the client is gone. The
    // sinks must not be null.
    for (const Writer& w : {progression, parameters, attribution}) clients.flushers.push_back([w] { w->Flush(); });
    // Moved last, because the three clients above copy it first.
    clients.session = std::move(session);
    return clients;
}

std::string JsonTimestampField() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two agree: 5123 ms since the epoch
    // leaves 123.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give 2026-12.
    return "\"time\":\"" + ZeroPadded(utc.tm_year + 1900, 4) + "-" + ZeroPadded(utc.tm_mon + 1, 2) + "-" + ZeroPadded(utc.tm_mday, 2) + "T" +
           ZeroPadded(utc.tm_hour, 2) + ":" + ZeroPadded(utc.tm_min, 2) + ":" + ZeroPadded(utc.tm_sec, 2) + "." + ZeroPadded(millis, 3) + "Z\"";
}

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    // Unsigned matters: as negative chars, bytes from 0x80 up would pass the test for control
    // characters below and be escaped. They are copied unchanged, so UTF-8 text stays intact.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u" + HexDigits(c, 4);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace engine
