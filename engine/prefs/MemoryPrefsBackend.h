// A backend that keeps the values in the process: the engine's default before a save folder is set,
// and the backend tests use to watch what PlayerPrefs stores.
#pragma once

#include "engine/prefs/PrefsBackend.h"

#include <utility>

namespace engine {

class MemoryPrefsBackend final : public PrefsBackend {
public:
    MemoryPrefsBackend() = default;
    // Starts as if a previous run had stored `preset`.
    explicit MemoryPrefsBackend(PrefsValues preset);

    PrefsValues Load() override;
    bool Store(const PrefsValues& values) override;

    // What the last successful Store wrote (or the preset).
    const PrefsValues& Stored() const { return stored_; }
    void Preset(PrefsValues values) { stored_ = std::move(values); }
    // Successful stores only; failed ones are counted apart.
    int StoreCount() const { return storeCount_; }
    int FailedStoreCount() const { return failedStoreCount_; }
    // Makes every following Store fail, the way a full disk would.
    void FailStores(bool fail) { failStores_ = fail; }

private:
    PrefsValues stored_;
    int storeCount_ = 0;
    int failedStoreCount_ = 0;
    bool failStores_ = false;
};

}  // namespace engine
