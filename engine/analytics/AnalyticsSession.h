// What every JSON line carries beside its event, so lines from many players and launches can be
// told apart and put back in order: the session (a random id of 16 hex digits), the line's number
// in the session counted across the three clients in the order they are written, the build's
// version and the platform. One session is shared by the three clients of a launch.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AnalyticsSession {
public:
    // "desktop", "web" or "headless"; the build is the project's version.
    explicit AnalyticsSession(std::string platform);

    // A new id, numbering from 1 again: a paused game may be ended without another word, so the
    // game ends its session there and begins a new one if it comes back.
    void Renew();
    // The members for the next line, without braces: "session":"...","seq":N,"build":"...","platform":"...".
    std::string NextLineMembers();

    const std::string& id() const { return id_; }
    // Lines numbered in this session so far.
    uint64_t lines() const { return seq_; }
    const std::string& build() const { return build_; }
    const std::string& platform() const { return platform_; }

private:
    std::string platform_;
    std::string build_;
    std::string id_;
    uint64_t seq_ = 0;
};

// The project's version, as the build was configured.
const char* BuildVersion();

}  // namespace engine
