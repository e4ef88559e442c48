// Everything the game remembers between launches (level, coins, switches): string keys with 32-bit
// values, held in memory and written through a backend when saved. Used from the main thread only.
#pragma once

#include "engine/prefs/PrefsBackend.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Loads from the backend at once.
    explicit PlayerPrefs(std::unique_ptr<PrefsBackend> backend);

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    // 0 for a missing key.
    int32_t GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes only when something changed since the last successful save; true when the backend holds
    // the current values afterwards. A failed save stays pending and is retried by the next call.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }

    // For tools and autoplay printouts.
    const PrefsValues& Values() const { return values_; }
    PrefsBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<PrefsBackend> backend_;
    PrefsValues values_;
    bool dirty_ = false;
};

}  // namespace engine
