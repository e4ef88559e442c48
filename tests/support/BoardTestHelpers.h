// A word board of a test's own as the first word level of the real game (the game rig, with the
// real global managers: sound player, settings screen), with a camera and the level progress; a solver that reads the dealt board and returns the swaps that solve it,
// checks of what a sound board looks like, and taps that drive a word level of the real game.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/audio_settings/SFXManager.h"
#include "game/autoplay/BoardSolver.h"
#include "game/board/Card.h"
#include "game/board/Collection.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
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
        const int scene = ShippedContent().scenes.firstLevelIndex;
        test = std::make_unique<GameHarness>(ShippedContent(), engine::PrefsValues{{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}},
                                             4096, engine::EngineConfig{},
                                             std::map<int, engine::SceneBuilder>{{scene, [this](engine::Scene& s) { Build(s); }}});
        assets = test->assets;
        test->Boot();
        if (test->FramesUntilLoaded() < 0 || test->sceneIndex() != scene) ADD_FAILURE() << "the board's scene never loaded";
        settingsScreen = game::GameSettingsManager::Instance ? game::GameSettingsManager::Instance->settingsScreen : nullptr;
        // The deal is the first draw of the level's random numbers.
        test->engine->random().Seed(seed);
    }

    engine::Engine& engine() { return *test->engine; }
    void Frames(int n) { test->Frames(n); }
    game::ShuffleManager& shuffler() { return *board.shuffleManager; }
    game::SwapingManager& swapper() { return *board.swappingManager; }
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
    std::unique_ptr<GameHarness> test;
    game::BoardObjects board;
    engine::Ref<engine::AnimatedPanel> settingsScreen;
    engine::Ref<game::GameLevelManager> progress;

private:
    void Build(engine::Scene& scene) {
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().orthographicSize = 9.6f;

        progress = &scene.CreateObject("GameLevelManager").AddComponent<game::GameLevelManager>();
        board = game::BuildBoard(scene, *assets, content, level);
    }
};

// Swaps that turn the board's current letters into every collection's target word: the same
// solver autoplay uses.
inline std::vector<std::pair<game::Card*, game::Card*>> SolvingSwaps(const std::vector<engine::Ref<game::Collection>>& collections) {
    return game::SolvingSwaps(collections);
}

// --- what a sound board looks like --------------------------------------------------------------

// Slot i of a collection: startOffset past its position, then one cardsOffset per slot.
inline engine::Vector3 SlotOf(const game::Collection& collection, std::size_t i) {
    const float steps = static_cast<float>(i + 1);
    return collection.transform().position() + engine::Vector3{collection.startOffset.x + collection.cardsOffset.x * steps,
                                                               collection.startOffset.y + collection.cardsOffset.y * steps, 0};
}

inline std::string Describe(engine::Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// Every letter of the words on exactly one card, each card listed once, by the collection it calls
// its own. Empty when that holds, else what is wrong.
inline std::string LetterFaults(const std::vector<engine::Ref<game::Collection>>& collections, const std::vector<std::u16string>& words) {
    std::ostringstream out;
    std::map<char16_t, int> letters;
    for (const auto& word : words)
        for (char16_t c : word) ++letters[c];
    std::set<const game::Card*> seen;
    for (std::size_t k = 0; k < collections.size(); ++k) {
        for (std::size_t i = 0; i < collections[k]->cards.size(); ++i) {
            const game::Card* card = collections[k]->cards[i].get();
            if (!card) {
                out << "collection " << k << " slot " << i << " holds no card; ";
                continue;
            }
            if (!seen.insert(card).second) out << "a card is listed twice (collection " << k << " slot " << i << "); ";
            if (card->GetParentCollection() != collections[k].get())
                out << "the card in collection " << k << " slot " << i << " calls another collection its own; ";
            --letters[card->GetChar()];
        }
    }
    for (const auto& [letter, surplus] : letters)
        if (surplus != 0) out << "letter " << static_cast<char>(letter) << " is " << (surplus > 0 ? "missing " : "extra ") << "; ";
    return out.str();
}

// Once every flight has ended: each card of an unsolved collection sits on the slot of its place in
// the list and calls that slot home, and a closed collection's cards sit on the collection. A
// collection still between its solving and its closing is not looked at.
inline std::string FaultsAtRest(const std::vector<engine::Ref<game::Collection>>& collections) {
    std::ostringstream out;
    for (std::size_t k = 0; k < collections.size(); ++k) {
        const game::Collection& collection = *collections[k];
        if (collection.IsCompleted() && !collection.collectionClosed) continue;
        for (std::size_t i = 0; i < collection.cards.size(); ++i) {
            const game::Card& card = *collection.cards[i];
            const engine::Vector3 at = card.transform().position();
            const engine::Vector3 slot = collection.collectionClosed ? collection.transform().position() : SlotOf(collection, i);
            if (!engine::ApproxEqual(at, slot))
                out << "collection " << k << " slot " << i << ": card at " << Describe(at) << ", slot at " << Describe(slot) << "; ";
            if (!collection.IsCompleted() && !engine::ApproxEqual(card.GetCardPosition(), slot))
                out << "collection " << k << " slot " << i << ": home " << Describe(card.GetCardPosition()) << "; ";
        }
    }
    return out.str();
}

// --- driving a word level of the real game ---------------------------------------------------------

// Stored progress that opens the game on word level `k` (from 0), the tutorial done.
inline engine::PrefsValues StoredAtWordLevel(const game::GameContent& content, int k) {
    return {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", k + 1}, {"LEVEL_INDEX", content.scenes.firstLevelIndex + k}};
}

// Queue a tap on a world point or on the middle of a UI element; the next frame handles it.
inline void QueueWorldTap(engine::Engine& engine, engine::Vector3 world) {
    if (const auto* camera = engine::Camera::main(engine)) engine.input().QueueTap(camera->WorldToScreenPoint(world).xy());
}
inline void QueueUiTap(engine::Engine& engine, const engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<engine::UIRect>()) engine.input().QueueTap((rect->screenMin() + rect->screenMax()) / 2);
}

// The word level's board, when the active scene is one.
inline game::ShuffleManager* ActiveBoard(engine::Engine& engine) {
    game::ShuffleManager* shuffler = game::ShuffleManager::instance.get();
    return shuffler && &shuffler->gameObject().scene() == &engine.activeScene() ? shuffler : nullptr;
}

inline bool WinPanelShown() {
    const auto* level = game::GameLevelManager::instance.get();
    return level && level->winningScreenElement && level->winningScreenElement->visible();
}

// From wherever play stands in a word level (settings open, play not tapped, a card picked, a
// swap in flight), plays it to the win panel through taps with the solver's swaps. False when the
// level is not won within `frameLimit` frames, or the solver finds no way. `afterFrame` runs after
// every frame it steps.
inline bool WinThroughTaps(engine::Engine& engine, int frameLimit = 60 * 60, const std::function<void()>& afterFrame = {}) {
    auto step = [&](int n) {
        for (int i = 0; i < n && frameLimit > 0; ++i, --frameLimit) {
            engine.Step(1.0f / 60.0f);
            if (afterFrame) afterFrame();
        }
    };
    while (frameLimit > 0) {
        game::ShuffleManager* shuffler = ActiveBoard(engine);
        if (WinPanelShown()) return true;
        if (!shuffler || (game::LevelManager::Instance && game::LevelManager::Instance->isLoading())) {
            step(1);
            continue;
        }
        if (game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState()) {
            if (auto* close = engine.Find("CloseButton")) QueueUiTap(engine, *close);
            step(20);
            continue;
        }
        if (!shuffler->GetGameState()) {
            if (auto* play = shuffler->tapToPlayButton ? shuffler->tapToPlayButton->gameObject().GetComponentInChildren<engine::Button>()
                                                       : nullptr)
                QueueUiTap(engine, play->gameObject());
            step(60);
            continue;
        }
        game::SwapingManager& swapper = *game::SwapingManager::instance;
        if (swapper.secondCard) {
            step(1);
            continue;
        }
        if (swapper.firstCard) {  // a pick left by earlier taps: tapping it again puts it back
            QueueWorldTap(engine, swapper.firstCard->transform().position());
            step(1);
            continue;
        }
        const auto swaps = game::SolvingSwaps(shuffler->collections);
        if (swaps.empty()) {
            const bool solved = std::all_of(shuffler->collections.begin(), shuffler->collections.end(),
                                            [](const auto& c) { return c->IsCompleted(); });
            if (!solved) return false;
            step(1);
            continue;
        }
        QueueWorldTap(engine, swaps.front().first->transform().position());
        step(1);
        QueueWorldTap(engine, swaps.front().second->transform().position());
        step(1);
    }
    return WinPanelShown();
}

}  // namespace testing_support
