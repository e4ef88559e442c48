#include "app/web/WebPrefsBackend.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"
#include "engine/prefs/FilePrefsBackend.h"

// The page's side (page/main.js sets these on the module before it boots).
EM_JS(void, ll_js_store_save, (const char* bytes, int length), {
    if (Module.onSave) Module.onSave(UTF8ToString(bytes, length));
});
EM_JS(void, ll_js_set_aside_save, (const char* bytes, int length), {
    if (Module.onDamagedSave) Module.onDamagedSave(UTF8ToString(bytes, length));
});

namespace app {

engine::PrefsValues WebPrefsBackend::Load() {
    if (stored_.empty()) return {};
    auto decoded = engine::FilePrefsBackend::Decode(stored_);
    if (decoded.fault.empty()) return std::move(decoded.values);
    engine::Log::Error("the saved progress in this browser " + decoded.fault + "; it is kept aside and the game starts fresh");
    ll_js_set_aside_save(stored_.data(), static_cast<int>(stored_.size()));
    stored_.clear();
    return {};
}

bool WebPrefsBackend::Store(const engine::PrefsValues& values) {
    stored_ = engine::FilePrefsBackend::Encode(values);
    ll_js_store_save(stored_.data(), static_cast<int>(stored_.size()));
    return true;
}

}  // namespace app
