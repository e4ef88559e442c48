// A word board on a bare engine with the managers it talks to (camera, sound player, settings
// screen, level progress), plus a solver that reads the dealt board and returns the swaps that
// solve it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/audio_settings/SFXManager.h"
#include "game/autoplay/BoardSolver.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/content/BoardContent.h"
#include "game/content/ContentReader.h"
#include "game/content/WordLevel.h"
#include "game/level/GameLevelManager.h"
#include "game/scenes/BoardBuilder.h"
#include "game/scenes/UiFactory.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"

namespace testing_support {

inline game::BoardContent ShippedBoardContent() {
    return game::ParseBoardContent(game::ContentReader::Parse(TuningSection("board"), "content/tuning.json"));
}

// Round durations and straight-line curves, so positions and scales can be worked out per frame.
// Intro, swap and popup last 30 frames, the pulse 30, the collection's pop 15.
inline game::BoardContent LinearBoardContent() {
    using engine::AnimationCurve;
    using engine::Keyframe;
    game::BoardContent c = ShippedBoardContent();
    c.card.scalingDuration = 0.5f;
    c.card.scalingCurve = AnimationCurve::Linear(0, 0, 1, 1);
    c.collection.cardIntroDuration = 0.5f;
    c.collection.easing = AnimationCurve::Linear(0, 0, 1, 1);
    c.collection.waveAnimationEasing = AnimationCurve::Linear(0, 0, 1, 1);  // card i of n waits i / n s
    c.collection.waveScalingCurve = AnimationCurve::Linear(0, 0, 1, 1);
    c.collection.scalingDuration = 0.25f;
    c.collection.scalingCurve = AnimationCurve::Linear(0, 0, 1, 1);
    c.swap.swapingDuration = 0.5f;
    c.swap.xCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // A tent: 2t up to the middle, then back down; straight segments, so exact at every frame.
    c.swap.yCurve = AnimationCurve({Keyframe{0, 0, 2, 2}, Keyframe{0.5f, 1, 2, -2}, Keyframe{1, 0, -2, -2}});
    c.popup.animationDuration = 0.5f;
    return c;
}

inline game::WordLevel Level(std::vector<game::WordSlot> words) { return game::WordLevel{std::move(words)}; }

class BoardFixture {
public:
    explicit BoardFixture(game::WordLevel level, game::BoardContent content = LinearBoardContent(), uint64_t seed = 1)
        : content(std::move(content)), level(std::move(level)) {
        assets = std::make_shared<game::GameAssets>(ShippedContent());
        test = std::make_unique<TestEngine>([this](engine::Scene& s) { Build(s); });
        test->engine->random().Seed(seed);
        test->Boot();
        test->Frames(1);  // first-active hooks: the board listens from here on
    }

    engine::Engine& engine() { return *test->engine; }
    void Frames(int n) { test->Frames(n); }
    game::ShuffleManager& shuffler() { return *board.shuffleManager; }
    game::SwapingManager& swapper() { return *board.swapingManager; }
    game::Collection& collection(std::size_t i) { return *board.collections.at(i); }
    game::Card& card(std::size_t collection, std::size_t slot) { return *board.collections.at(collection)->cards.at(slot); }

    // Deals chosen letters instead of a shuffle, as the shuffler would, and lets the cards land.
    void DealFixed(const std::vector<std::u16string>& letters) {
        for (std::size_t i = 0; i < letters.size(); ++i)
            collection(i).IntitializeCollection(static_cast<int32_t>(letters[i].size()), letters[i], shuffler().words[i]);
        swapper().InitializeSwapingManager();
        Frames(IntroFrames());
    }
    int IntroFrames() const { return FramesFor(content.collection.cardIntroDuration); }
    int SwapFrames() const { return FramesFor(content.swap.swapingDuration); }
    static int FramesFor(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

    engine::Vector2 ScreenPoint(engine::Vector3 world) { return engine::Camera::main(engine())->WorldToScreenPoint(world).xy(); }
    // A tap at a world point, handled in the next frame.
    void TapAt(engine::Vector3 world) {
        engine().input().QueueTap(ScreenPoint(world));
        Frames(1);
    }
    void Tap(game::Card& card) { TapAt(card.transform().position()); }
    void TapPlay() {
        const auto* rect = board.playButton->GetComponent<engine::UIRect>();
        engine().input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
        Frames(1);
    }

    // Plays of a named sound of the game content so far.
    int Plays(const std::string& sound) const {
        std::set<std::string> clips;
        for (const auto& clip : assets->content().audio.sounds.at(sound).clips) clips.insert(clip);
        const auto& plays = static_cast<const engine::SilentAudioDevice&>(test->engine->audio()).plays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return clips.count(p.clip) > 0; }));
    }

    game::BoardContent content;
    game::WordLevel level;
    std::shared_ptr<game::GameAssets> assets;
    std::unique_ptr<TestEngine> test;
    game::BoardObjects board;
    engine::Ref<engine::AnimatedPanel> settingsScreen;
    engine::Ref<game::GameLevelManager> progress;

private:
    void Build(engine::Scene& scene) {
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().orthographicSize = 9.6f;

        auto& sfx = scene.CreateObject("SFXManager").AddComponent<game::SFXManager>();
        for (int i = 0; i < 4; ++i)
            sfx.Sources.emplace_back(&scene.CreateObject("Source", &sfx.transform()).AddComponent<engine::AudioSource>());

        // A bare settings screen: nothing on it catches taps, so only the settings flag can block them.
        auto& canvas = scene.CreateObject("SettingsCanvas");
        game::ui::MakeCanvas(canvas, 200);
        auto& settings = canvas.AddComponent<game::GameSettingsManager>();
        settingsScreen = &game::ui::MakePanel(canvas.transform(), "SettingsScreen", {540, 960}, {1080, 1920}, false, 0.25f, 0.2f);
        settings.settingsScreen = settingsScreen;

        progress = &scene.CreateObject("GameLevelManager").AddComponent<game::GameLevelManager>();
        board = game::BuildBoard(scene, *assets, content, level);
    }
};

// Swaps that turn the board's current letters into every collection's target word: the same
// solver autoplay uses.
inline std::vector<std::pair<game::Card*, game::Card*>> SolvingSwaps(const std::vector<engine::Ref<game::Collection>>& collections) {
    return game::SolvingSwaps(collections);
}

}  // namespace testing_support
