// Analytics clients that write each event as one timestamped JSON line, one file per client
// (progression.jsonl, params.jsonl, attribution.jsonl), so the events can be shipped to a
// collector later.
#pragma once

#include <filesystem>

#include "engine/analytics/AnalyticsClients.h"

namespace engine {

AnalyticsClients MakeFileAnalytics(const std::filesystem::path& folder);

}  // namespace engine
