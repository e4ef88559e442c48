/*
 * Gives each of the three clients its own writer on its own file in the folder, while all share
 * one new session, so a single file's line numbers can skip those used in the others.
 */
#include "engine/analytics/FileAnalytics.h"

#include "engine/analytics/JsonlAnalytics.h"
#include "engine/analytics/JsonlEventWriter.h"

namespace engine {

AnalyticsClients MakeFileAnalytics(const std::filesystem::path& folder, const std::string& platform, JsonlWriterSettings settings) {
    return MakeJsonlAnalytics(std::make_shared<JsonlEventWriter>(folder / "progression.jsonl", settings),
                              std::make_shared<JsonlEventWriter>(folder / "params.jsonl", settings),
                              std::make_shared<JsonlEventWriter>(folder / "attribution.jsonl", settings),
                              std::make_shared<AnalyticsSession>(platform));
}

}  // namespace engine
