#include "engine/analytics/AnalyticsSession.h"

#include <random>

#include "Version.h"
#include "engine/analytics/JsonlAnalytics.h"
#include "engine/analytics/NumberText.h"

namespace engine {
namespace {

// Not the engine's generator: that one is seeded for replays, and two players replaying the same
// seed must still be two sessions.
std::string RandomSessionId() {
    std::random_device entropy;
    const uint64_t bits = (uint64_t{entropy()} << 32) ^ uint64_t{entropy()};
    return HexDigits(bits, 16);
}

}  // namespace

const char* BuildVersion() { return LETTERLOFT_VERSION; }

AnalyticsSession::AnalyticsSession(std::string platform)
    : platform_(std::move(platform)), build_(BuildVersion()), id_(RandomSessionId()) {}

void AnalyticsSession::Renew() {
    id_ = RandomSessionId();
    seq_ = 0;
}

std::string AnalyticsSession::NextLineMembers() {
    return "\"session\":\"" + id_ + "\",\"seq\":" + std::to_string(++seq_) + ",\"build\":" + JsonQuote(build_) +
           ",\"platform\":" + JsonQuote(platform_);
}

}  // namespace engine
