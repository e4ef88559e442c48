// The analytics clients' JSON lines kept in the browser: one localStorage key per client
// ("letterloft-analytics.progression" and so on), lines gathered in memory and handed to the page
// in batches (every 64 lines, and at each flush: when the game pauses, as the page is hidden).
// The page keeps the newest 256 KB of each, dropping whole lines from the front, as the desktop
// rotates its files.
#pragma once

#include "engine/analytics/AnalyticsClients.h"

namespace app {

engine::AnalyticsClients MakeWebAnalytics();

}  // namespace app
