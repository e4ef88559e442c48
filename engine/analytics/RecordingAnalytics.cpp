/*
 * Turns each analytics call into a client name and one line of text, and appends the pair to a
 * list instead of sending it anywhere. The three clients hold shared pointers to the same list, so
 * their entries stay in the order the calls were made and the list lives as long as any of them.
 * Nothing is locked, so calls must come from one thread at a time, and the list pointer must not
 * be null.
 */
#include "engine/analytics/RecordingAnalytics.h"

#include "engine/analytics/NumberText.h"

namespace engine {
namespace {

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

// Tries the other types first and ends with std::get, which throws if the value holds a type not
// tested here. A double gets three decimals, so 1.5 reads 1.500 and a whole 2.0 still differs from
// the integer 2.
std::string Text(const EventValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* n = std::get_if<int64_t>(&value)) return std::to_string(*n);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return ThreeDecimals(std::get<double>(value));
}

class RecordingProgression final : public ProgressionClient {
public:
    explicit RecordingProgression(std::shared_ptr<AnalyticsCallLog> log) : log_(std::move(log)) {}
    void Initialize() override { log_->push_back({"progression", "initialize"}); }
    void NewProgressionEvent(ProgressionStatus status, const std::string& p) override {
        log_->push_back({"progression", std::string(StatusName(status)) + " " + p});
    }
    void NewDesignEvent(const std::string& id) override { log_->push_back({"progression", "design " + id}); }
    void NewGameEvent(const std::string& event, const EventMembers& members) override {
        std::string text = "event " + event;
        for (const auto& [key, value] : members) text += " " + key + "=" + Text(value);
        log_->push_back({"progression", text});
    }

private:
    std::shared_ptr<AnalyticsCallLog> log_;
};

class RecordingParameters final : public ParametersClient {
public:
    explicit RecordingParameters(std::shared_ptr<AnalyticsCallLog> log) : log_(std::move(log)) {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        std::string text = name;
        for (const auto& [k, v] : parameters.values()) text += " " + k + "=" + std::to_string(v);
        log_->push_back({"parameters", text});
    }

private:
    std::shared_ptr<AnalyticsCallLog> log_;
};

class RecordingAttribution final : public AttributionClient {
public:
    explicit RecordingAttribution(std::shared_ptr<AnalyticsCallLog> log) : log_(std::move(log)) {}
    // A std::map iterates in key order, so the text does not depend on how the caller filled it:
    // b=2 added before a=1 still reads a=1 b=2.
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        std::string text = name;
        for (const auto& [k, v] : values) text += " " + k + "=" + v;
        log_->push_back({"attribution", text});
    }

private:
    std::shared_ptr<AnalyticsCallLog> log_;
};

}  // namespace

AnalyticsClients MakeRecordingAnalytics(std::shared_ptr<AnalyticsCallLog> log) {
    AnalyticsClients clients;
    clients.progression = std::make_unique<RecordingProgression>(log);
    clients.parameters = std::make_unique<RecordingParameters>(log);
    clients.attribution = std::make_unique<RecordingAttribution>(log);
    return clients;
}

}  // namespace engine
