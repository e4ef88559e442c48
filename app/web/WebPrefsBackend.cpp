#include "app/web/WebPrefsBackend.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"
#include "engine/prefs/FilePrefsBackend.h"

// The page's side (page/main.js sets these on the module before it boots). The page answers
// whether it kept the image; without a page there is nothing to keep it in.
EM_JS(int, ll_js_store_save, (const char* bytes, int length), {
    return Module.onSave && Module.onSave(UTF8ToString(bytes, length)) ? 1 : 0;
});
EM_JS(void, ll_js_saw_damaged_save, (), {
    if (Module.onDamagedSave) Module.onDamagedSave();
});

namespace app {

engine::PrefsValues WebPrefsBackend::Load() {
    if (stored_.empty()) return {};
    auto decoded = engine::FilePrefsBackend::Decode(stored_);
    if (decoded.fault.empty()) return std::move(decoded.values);
    engine::Log::Error("the saved progress in this browser " + decoded.fault + "; it is kept aside and the game starts fresh");
    ll_js_saw_damaged_save();
    stored_.clear();
    return {};
}

bool WebPrefsBackend::Store(const engine::PrefsValues& values) {
    stored_ = engine::FilePrefsBackend::Encode(values);
    return ll_js_store_save(stored_.data(), static_cast<int>(stored_.size())) != 0;
}

}  // namespace app
