// Analytics clients that write each event as one timestamped JSON line, one file per client
// (progression.jsonl, params.jsonl, attribution.jsonl), so the events can be shipped to a
// collector later.
#pragma once

#include <filesystem>
#include <string>

#include "engine/analytics/AnalyticsClients.h"
#include "engine/analytics/JsonlEventWriter.h"

namespace engine {

// Each file is rotated on its own, with the same settings. The lines carry a new session of
// `platform` ("desktop" or "headless").
AnalyticsClients MakeFileAnalytics(const std::filesystem::path& folder, const std::string& platform = "desktop",
                                   JsonlWriterSettings settings = {});

}  // namespace engine
