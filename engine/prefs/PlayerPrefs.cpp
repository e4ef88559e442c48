/*
 * Answers reads from a map filled once from the backend. Setters and deletes mark it dirty only
 * when they alter it, and Save hands over the whole map, clearing the mark once the backend
 * accepts it.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <utility>

namespace engine {

// values_ is filled through backend_, so backend_ must stay declared first and must not be null.
PlayerPrefs::PlayerPrefs(std::unique_ptr<PrefsBackend> backend)
    : backend_(std::move(backend)), values_(backend_->Load()) {}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

int32_t PlayerPrefs::GetInt(std::string_view key) const { return GetInt(key, 0); }

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
    } else if (it->second != value) {
        // Rewriting an unchanged value (the game does it on every level start) is not a change, so
        // it costs no disk write.
        it->second = value;
        // The mark ignores what is stored: 3 set to 4 and back to 3 still writes.
        dirty_ = true;
    }
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PlayerPrefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PlayerPrefs::Save() {
    if (!dirty_) return true;
    if (!backend_->Store(values_)) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
