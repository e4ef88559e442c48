// In-memory analytics clients that record every call in one shared, ordered list: the engine's
// default, and what tests read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsClients.h"

namespace engine {

struct AnalyticsCall {
    std::string client;  // "progression", "parameters", "attribution"
    std::string text;    // the call, written out: "start 7", "design Enter:Room 2", "event session_start", ...

    bool operator==(const AnalyticsCall&) const = default;
};

using AnalyticsCallLog = std::vector<AnalyticsCall>;

// Three clients writing into `log`, which must outlive them.
AnalyticsClients MakeRecordingAnalytics(std::shared_ptr<AnalyticsCallLog> log);

}  // namespace engine
