// The three analytics clients the game talks to, behind small interfaces of ours: a
// progression-and-design-event client, an event-with-integer-parameters client and an attribution
// client. Front-ends hand real ones to the engine; the defaults record calls in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSession;

// The members of one of the game's own events, in the order they are written.
using EventValue = std::variant<std::string, int64_t, double, bool>;
using EventMembers = std::vector<std::pair<std::string, EventValue>>;

class ProgressionClient {
public:
    virtual ~ProgressionClient() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression01) = 0;
    // The name's parts are separated by colons.
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    // One of the game's own events beside the designed ones (sessions, coins, level results),
    // named by `event` with its members.
    virtual void NewGameEvent(const std::string& event, const EventMembers& members) = 0;
};

// Integer values under string keys, for the parameters client.
class EventParameters {
public:
    void PutInt(const std::string& key, int32_t value) { values_[key] = value; }
    const std::map<std::string, int32_t>& values() const { return values_; }

private:
    std::map<std::string, int32_t> values_;
};

class ParametersClient {
public:
    // The client's standard event for a completed level.
    static constexpr const char* kLevelCompleted = "level_completed";

    virtual ~ParametersClient() = default;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) = 0;
};

struct AnalyticsClients {
    std::unique_ptr<ProgressionClient> progression;
    std::unique_ptr<ParametersClient> parameters;
    std::unique_ptr<AttributionClient> attribution;
    // Writes out what is queued; the engine calls it on pause and on quit.
    std::vector<std::function<void()>> flushers;
    // The session the clients stamp their lines with; none for clients that stamp nothing.
    std::shared_ptr<AnalyticsSession> session;
};

}  // namespace engine
