/*
 * Keeps one map: Load returns a copy, and Store replaces it whole unless failures are switched on,
 * when the old values stay.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

#include <utility>

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend(PrefsValues preset) : stored_(std::move(preset)) {}

PrefsValues MemoryPrefsBackend::Load() { return stored_; }

bool MemoryPrefsBackend::Store(const PrefsValues& values) {
    if (failStores_) {
        ++failedStoreCount_;
        return false;
    }
    stored_ = values;
    ++storeCount_;
    return true;
}

}  // namespace engine
