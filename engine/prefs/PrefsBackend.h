// Where the player's saved values live between runs. PlayerPrefs keeps them in memory and hands the
// whole map to a backend when it saves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

// Ordered with a transparent comparator so lookups by std::string_view need no temporary string.
using PrefsValues = std::map<std::string, int32_t, std::less<>>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Reads the stored values. A missing store is a fresh install (empty map, no error). A damaged,
    // truncated or foreign store is never silently replaced: the backend logs an error naming it and
    // what is wrong, moves it aside, and returns an empty map. Never throws.
    virtual PrefsValues Load() = 0;

    // Writes all values durably; returns false (after logging once per kind of failure) if it could
    // not. Never throws.
    virtual bool Store(const PrefsValues& values) = 0;
};

}  // namespace engine
