// The page's module: the game behind a small C API that page/main.js drives. The page reads the
// baked content (content.bin, written by the native build) and the stored progress, boots, steps
// once per animation frame with the frame's real time, queues pointer events, and draws the frame's
// draw list read as one float buffer.
#include <emscripten/console.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/BusAudioDevice.h"
#include "app/render/ScreenFit.h"
#include "app/web/WebAnalytics.h"
#include "app/web/WebPrefsBackend.h"
#include "engine/Composer.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autoplay/Autoplayer.h"
#include "game/common/PlayerPrefKeys.h"
#include "game/content/ContentBake.h"
#include "game/content/LanguageChoice.h"
#include "game/content/Languages.h"
#include "game/content/Strings.h"
#include "game/scenes/GameAssets.h"
#include "game/scenes/GameFacade.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/SoundLibrary.h"

namespace {

// Floats per draw command in the buffer the page reads; page/main.js names the same slots.
constexpr int kStride = 24;

// The page's sound output. The game's recordings are made after the page's first frame, a few a
// frame (ll_make_sounds), not before it: making them, the music above all, takes longer than all
// else the first frame needs. A loop that started before its recording was made starts again
// once it is; a short sound played before then is not heard (the output stays suspended until
// the player's first tap anyway).
class PageAudioDevice final : public app::BusAudioDevice {
public:
    using BusAudioDevice::BusAudioDevice;

    void Made(const engine::AudioClipRef& clip) {
        const std::vector<engine::AudioSource*> sources = sources_;  // a play tells the device again
        for (engine::AudioSource* source : sources)
            if (source->clip == clip && source->loop && source->isPlaying()) source->Play();
    }
};

struct WebGame {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<game::GameAssets> assets;
    app::WebPrefsBackend* prefs = nullptr;
    PageAudioDevice* audio = nullptr;  // owned by the engine; none when the page has no Web Audio
    std::vector<std::shared_ptr<engine::AudioClip>> unmade;  // the recordings still to make, the longest first
    std::vector<std::shared_ptr<engine::AudioClip>> away;    // those a worker makes (ll_hand_out_sound)
    int soundRate = game::kSoundSampleRate;                  // the output's: recordings are made at it
    std::vector<float> sound;              // the buffer the page's audio callback copies out
    engine::Composer composer;
    engine::DrawList list;
    std::vector<float> commands;
    float screenSize[2] = {1080, 1920};
    std::unique_ptr<game::Autoplayer> guide;  // made at the first ll_guide_tap
    float guideTap[2] = {0, 0};
    float clear[4] = {0, 0, 0, 1};
};

WebGame* theGame = nullptr;
std::string lastError;
std::string language;  // what ll_language and ll_wanted_pack answer
std::string text;       // what ll_text answers
std::string handedOut;  // what ll_hand_out_sound answers
std::vector<float> synthesised;  // what ll_synthesise made

// A recording a worker makes, by name.
std::vector<std::shared_ptr<engine::AudioClip>>::iterator AwayClip(const char* name) {
    auto& away = theGame->away;
    return std::find_if(away.begin(), away.end(), [&](const auto& clip) { return clip->name == name; });
}

// The browser's languages, most preferred first, as the page hands them over: "fr-FR,fr,en".
std::vector<std::string> SplitLanguages(const char* list) {
    std::vector<std::string> out;
    std::string one;
    for (const char* c = list ? list : ""; ; ++c) {
        if (*c == ',' || *c == '\0') {
            if (!one.empty()) out.push_back(one);
            one.clear();
            if (*c == '\0') break;
        } else {
            one += *c;
        }
    }
    return out;
}

// The console is the page's log: errors as errors, the rest as plain lines.
class ConsoleLogSink final : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level == engine::LogLevel::Error) emscripten_console_error(entry.message.c_str());
        else emscripten_console_log(entry.message.c_str());
    }
};
ConsoleLogSink consoleSink;

}  // namespace

extern "C" {

// Boots the module: the game installed from the baked content image (`size` bytes) and the stored
// progress image (`saveSize` bytes, none on a first visit), its first scene built at the first
// ll_step. The page fetched the image of the language ll_language named.
// `sampleRate` is the page's audio output (0: none, the game plays silently). Returns 0, or 2 on a
// damaged image, with what is wrong with it in ll_error().
// The language whose baked pack the page fetches before it boots: the one the save holds, else the
// first of the browser's (`languages`, comma-separated) that the game speaks, else English.
EMSCRIPTEN_KEEPALIVE const char* ll_language(const char* save, int saveSize, const char* languages) {
    std::string stored = save && saveSize > 0 ? std::string(save, static_cast<std::size_t>(saveSize)) : std::string();
    // Read only: a damaged image is the boot's to set aside, and it then starts from the browser's.
    engine::PlayerPrefs prefs(std::make_unique<app::WebPrefsBackend>(std::move(stored)));
    language = prefs.HasKey(game::PlayerPrefKeys::Language) ? game::ChosenLanguage(prefs) : game::DeviceLanguage(SplitLanguages(languages));
    return language.c_str();
}

// `languages`: the browser's, as for ll_language; a first visit stores the first the game speaks.
EMSCRIPTEN_KEEPALIVE int ll_boot(const char* image, int size, const char* save, int saveSize, double seed, int sampleRate,
                                 const char* languages) {
    if (theGame) return 0;
    engine::Log::AddSink(&consoleSink);
    game::GameContent content;
    std::string fault;
    const std::string_view bytes = image && size > 0 ? std::string_view(image, static_cast<std::size_t>(size)) : std::string_view();
    if (!game::UnbakeContent(bytes, content, fault)) {
        lastError = fault;  // the page names the file it fetched
        return 2;
    }
    auto* g = new WebGame;  // lives as long as the page
    g->engine = std::make_unique<engine::Engine>();
    g->engine->random().Seed(static_cast<uint64_t>(seed));
    // Counted, not read to a NUL: a damaged image may hold one, and all of it is checked.
    std::string stored = save && saveSize > 0 ? std::string(save, static_cast<std::size_t>(saveSize)) : std::string();
    auto backend = std::make_unique<app::WebPrefsBackend>(std::move(stored));
    g->prefs = backend.get();
    g->engine->SetPrefs(std::make_unique<engine::PlayerPrefs>(std::move(backend)));
    g->engine->SetAnalytics(app::MakeWebAnalytics(content.analyticsCollector));
    game::SettleLanguage(g->engine->prefs(), SplitLanguages(languages));
    g->assets = game::InstallGame(*g->engine, std::move(content));
    if (sampleRate > 0) {
        // Sources tell the device of themselves from their first play, so it is there before boot.
        auto device = std::make_unique<PageAudioDevice>(sampleRate);
        g->audio = device.get();
        g->soundRate = sampleRate;
        g->engine->SetAudioDevice(std::move(device));
        // The longest first, kept in the assets' order among equals: an insertion for a few dozen
        // recordings, far less code in the module than a stable sort.
        for (const auto& [name, clip] : g->assets->clips()) {
            auto at = g->unmade.end();
            while (at != g->unmade.begin() && (*std::prev(at))->length < clip->length) --at;
            g->unmade.insert(at, clip);
        }
    }
    theGame = g;
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* ll_error() { return lastError.c_str(); }

// The text of `key` for the page's own notes ("page.notSaved", ...): in the player's language once
// the game has booted, in English before (the other languages come with the content).
EMSCRIPTEN_KEEPALIVE const char* ll_text(const char* key) {
    const std::string_view wanted = key ? key : "";
    text = wanted;
    if (theGame) {
        text = theGame->assets->TextsFor(theGame->engine->prefs())(wanted);
    } else {
        for (const game::EnglishText& english : game::EnglishTexts())
            if (english.key == wanted) text = english.text;
    }
    return text.c_str();
}

// Makes up to `count` of the game's recordings not made yet, the shortest first; returns how many
// are still to make here. The page calls it once a frame from its second frame on.
EMSCRIPTEN_KEEPALIVE int ll_make_sounds(int count) {
    if (!theGame) return 0;
    WebGame& g = *theGame;
    for (; count > 0 && !g.unmade.empty(); --count) {
        const std::shared_ptr<engine::AudioClip> clip = g.unmade.back();
        g.unmade.pop_back();
        clip->sampleRate = g.soundRate;
        clip->samples = game::SynthesiseSound(clip->name, clip->length, g.soundRate);
        g.audio->Made(clip);
    }
    return static_cast<int>(g.unmade.size());
}

// The recordings too long to make in a frame (the music) are made by a worker with a module of its
// own (page/sound-worker.js), so the page never stalls on them:
//   ll_hand_out_sound   the longest one not made yet if it lasts at least `seconds`, taken off the
//                       page's list; its name, empty when there is none, and ll_sound_seconds its length
//   ll_sound_rate       the rate to make it at
//   ll_sound_buffer     room for its `count` samples, which the page copies in (a share a frame:
//                       -1 gives the same room again), then ll_sound_made(1);
//                       a worker that failed gives it back with ll_sound_made(0), and the page makes it
EMSCRIPTEN_KEEPALIVE const char* ll_hand_out_sound(float seconds) {
    handedOut.clear();
    if (!theGame || theGame->unmade.empty() || theGame->unmade.front()->length < seconds) return "";
    theGame->away.push_back(theGame->unmade.front());
    theGame->unmade.erase(theGame->unmade.begin());
    handedOut = theGame->away.back()->name;
    return handedOut.c_str();
}

EMSCRIPTEN_KEEPALIVE float ll_sound_seconds() { return theGame && !theGame->away.empty() ? theGame->away.back()->length : 0; }
EMSCRIPTEN_KEEPALIVE int ll_sound_rate() { return theGame ? theGame->soundRate : game::kSoundSampleRate; }

EMSCRIPTEN_KEEPALIVE float* ll_sound_buffer(const char* name, int count) {
    if (!theGame) return nullptr;
    const auto it = AwayClip(name);
    if (it == theGame->away.end()) return nullptr;
    if (count >= 0) (*it)->samples.assign(static_cast<std::size_t>(count), 0.0f);
    return (*it)->samples.empty() ? nullptr : (*it)->samples.data();
}

EMSCRIPTEN_KEEPALIVE void ll_sound_made(const char* name, int made) {
    if (!theGame) return;
    const auto it = AwayClip(name);
    if (it == theGame->away.end()) return;
    const std::shared_ptr<engine::AudioClip> clip = *it;
    theGame->away.erase(it);
    if (made) {
        clip->sampleRate = theGame->soundRate;
        theGame->audio->Made(clip);
    } else {
        clip->samples.clear();
        theGame->unmade.insert(theGame->unmade.begin(), clip);  // still the longest
    }
}

// The worker's side: one recording made at `rate` without a game, its samples until the next call.
EMSCRIPTEN_KEEPALIVE const float* ll_synthesise(const char* name, float seconds, int rate) {
    synthesised = game::SynthesiseSound(name, seconds, rate);
    return synthesised.data();
}
EMSCRIPTEN_KEEPALIVE int ll_synthesised_size() { return static_cast<int>(synthesised.size()); }

// The language the player chose whose pack the game does not hold yet (the page booted with
// another's), for the page to fetch and hand to ll_add_pack; empty while it holds it.
EMSCRIPTEN_KEEPALIVE const char* ll_wanted_pack() {
    language.clear();
    if (!theGame) return "";
    const game::GameContent& content = theGame->assets->content();
    const std::string_view chosen = game::ChosenLanguage(theGame->engine->prefs());
    if (chosen != content.levelsLanguage && !content.languageLevels.count(std::string(chosen))) language = chosen;
    return language.c_str();
}

// The baked image of another language's page: its pack joins the game's, for the levels loaded
// from now on. Returns 0, or 2 on a damaged image (the fault in ll_error; the game plays on).
EMSCRIPTEN_KEEPALIVE int ll_add_pack(const char* image, int size) {
    if (!theGame) return 2;
    game::GameContent content;
    std::string fault;
    const std::string_view bytes = image && size > 0 ? std::string_view(image, static_cast<std::size_t>(size)) : std::string_view();
    if (!game::UnbakeContent(bytes, content, fault)) {
        lastError = "pack " + fault;
        return 2;
    }
    theGame->assets->AddLevels(content.levelsLanguage, std::move(content.levels));
    return 0;
}

// One frame of `seconds` real time. The first boots the game, so the page sets the screen first
// and the first scene is laid out for it, as the desktop does.
EMSCRIPTEN_KEEPALIVE void ll_step(float seconds) {
    if (!theGame) return;
    theGame->engine->Boot();  // once; later calls return at once
    theGame->engine->Step(seconds);
}

// A pointer event in screen pixels of the reference scale, origin bottom left: 0 down, 1 move, 2 up.
EMSCRIPTEN_KEEPALIVE void ll_pointer(int kind, float x, float y) {
    if (!theGame || kind < 0 || kind > 2) return;
    theGame->engine->input().QueuePointer({static_cast<engine::PointerEvent::Kind>(kind), engine::Vector2{x, y}});
}

// The canvas in CSS pixels and the safe-area insets (left, top, right, bottom) in CSS pixels.
// Returns the game's screen, width then height, in reference pixels.
EMSCRIPTEN_KEEPALIVE const float* ll_set_screen(int width, int height, float left, float top, float right, float bottom) {
    if (!theGame) return nullptr;
    engine::ScreenInfo& screen = theGame->engine->screen();
    screen = app::FitScreen(width, height, {left, top, right, bottom});
    theGame->screenSize[0] = screen.width;
    theGame->screenSize[1] = screen.height;
    return theGame->screenSize;
}

// Composes the frame; then ll_draw_commands holds ll_draw_count() commands of kStride floats. A
// frame that draws what the last one drew leaves the buffer as it was (ll_frame_unchanged).
EMSCRIPTEN_KEEPALIVE void ll_compose() {
    if (!theGame) return;
    WebGame& g = *theGame;
    g.composer.Compose(*g.engine, g.list);
    if (g.list.unchanged()) return;
    const auto& commands = g.list.commands();
    g.commands.resize(commands.size() * kStride);
    float* out = g.commands.data();
    for (const engine::DrawCommand& c : commands) {
        const float values[kStride] = {static_cast<float>(c.primitive), static_cast<float>(c.align),
                                       c.center.x, c.center.y, c.size.x, c.size.y, c.rotation,
                                       c.fillAmount, static_cast<float>(c.fillMethod),
                                       c.color.r, c.color.g, c.color.b, c.color.a, c.cornerRadius,
                                       c.outlineColor.r, c.outlineColor.g, c.outlineColor.b, c.outlineColor.a, c.outlineWidth,
                                       c.softness, c.fontSize, static_cast<float>(c.textOffset),
                                       static_cast<float>(c.textLength),
                                       static_cast<float>((c.flipX ? 1 : 0) | (c.flipY ? 2 : 0))};
        for (float v : values) *out++ = v;
    }
    const engine::Color clearColour = g.list.clearColor();
    g.clear[0] = clearColour.r;
    g.clear[1] = clearColour.g;
    g.clear[2] = clearColour.b;
    g.clear[3] = clearColour.a;
}

// 1 when the frame ll_compose made draws what the frame before it drew: a canvas that still holds
// that frame has nothing to draw.
EMSCRIPTEN_KEEPALIVE int ll_frame_unchanged() { return theGame && theGame->list.unchanged() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int ll_draw_count() { return theGame ? static_cast<int>(theGame->list.commands().size()) : 0; }
EMSCRIPTEN_KEEPALIVE const float* ll_draw_commands() { return theGame ? theGame->commands.data() : nullptr; }
// The text of every command, UTF-8; a command's run is at its offset and length (in bytes).
EMSCRIPTEN_KEEPALIVE const char* ll_draw_text() {
    if (!theGame) return "";
    const engine::DrawCommand start{};  // offset 0: where the list's text begins
    return theGame->list.TextOf(start).data();
}
EMSCRIPTEN_KEEPALIVE const float* ll_clear_colour() { return theGame ? theGame->clear : nullptr; }

// The next `frames` samples of the game's sound (mono), for the page's audio callback; nullptr
// without sound.
EMSCRIPTEN_KEEPALIVE const float* ll_audio_render(int frames) {
    if (!theGame || !theGame->audio || frames <= 0) return nullptr;
    theGame->sound.resize(static_cast<std::size_t>(frames));
    theGame->audio->RenderMono(theGame->sound);
    return theGame->sound.data();
}

// The solver's next tap, as `--autoplay` would make it, without making it: 1 and the point in
// screen pixels at ll_guide_point(), or 0 when it has nothing to tap this frame. The page's
// browser test plays a level through real touches at these points.
EMSCRIPTEN_KEEPALIVE int ll_guide_tap() {
    if (!theGame) return 0;
    WebGame& g = *theGame;
    if (!g.guide) g.guide = std::make_unique<game::Autoplayer>(*g.engine, false, false);
    bool tapped = false;
    g.guide->onTap = [&](engine::Vector2 screen) {
        g.guideTap[0] = screen.x;
        g.guideTap[1] = screen.y;
        tapped = true;
    };
    g.guide->Act();
    return tapped ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const float* ll_guide_point() { return theGame ? theGame->guideTap : nullptr; }

// The stored progress image, in the desktop file's format, as the last save wrote it.
EMSCRIPTEN_KEEPALIVE const char* ll_save_blob() { return theGame ? theGame->prefs->image().c_str() : ""; }
EMSCRIPTEN_KEEPALIVE int ll_save_size() { return theGame ? static_cast<int>(theGame->prefs->image().size()) : 0; }

// Saves now (the page calls it when it is hidden): the store hands its image to the page, again
// if the page could not keep the last one.
EMSCRIPTEN_KEEPALIVE void ll_flush() {
    if (theGame) theGame->engine->prefs().Save();
}

// 1 while the player lets the game send analytics (the settings screen's switch), else 0.
EMSCRIPTEN_KEEPALIVE int ll_analytics_consent() { return theGame && game::GameFacade(*theGame->engine).AnalyticsAllowed() ? 1 : 0; }

// The page went out of sight (1) or came back (0): the game pauses and saves as on a phone.
EMSCRIPTEN_KEEPALIVE void ll_pause(int paused) {
    if (theGame) theGame->engine->SetApplicationPaused(paused != 0);
}

}  // extern "C"
