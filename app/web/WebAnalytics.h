// The analytics clients' JSON lines kept in the browser and sent on from there. The three clients
// share one queue, so the page gets the lines in the order they were written (their "seq" order),
// in runs of one client's lines each: every 64 lines and at each flush (when the game pauses, as
// the page is hidden). Without a collector the page keeps them under one localStorage key per
// client ("letterloft-analytics.progression" and so on), the newest 256 KB of each, dropping whole
// lines from the front, as the desktop rotates its files; with one, page/collector.js keeps the
// unsent lines and sends them there.
#pragma once

#include <string>

#include "engine/analytics/AnalyticsClients.h"

namespace app {

// `collectorUrl`: where the page sends the lines (content's analytics.collectorUrl; empty: nowhere).
engine::AnalyticsClients MakeWebAnalytics(std::string collectorUrl);

}  // namespace app
