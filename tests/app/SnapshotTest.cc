// The real game drawn by the snapshot renderer at defined moments, against the committed references
// (tests/app/references; tools/update-snapshots rewrites them after an intended change of look).
#include "app/render/SnapshotRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AppTestSupport.h"
#include "app/render/ScreenFit.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ShuffleManager.h"
#include "game/board/SwapingManager.h"
#include "game/hints/HintManager.h"
#include "game/rooms/PurchaseButton.h"
#include "game/rooms/RoomManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialShufflingManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/GameHarness.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        fonts = app_test::Fonts(reason);
        if (!fonts) GTEST_SKIP() << "fonts are not installed: " << reason;
        renderer = std::make_unique<app::SnapshotRenderer>(kWidth, kHeight, *fonts);
        ASSERT_TRUE(renderer->Open(reason)) << reason;
        game = std::make_unique<testing_support::GameHarness>(testing_support::ShippedContent(), StoredProgress());
        game->engine->random().Seed(4);
        game->Boot();
    }

    // Compares the game's current frame with the named reference, or rewrites the reference.
    void Expect(const std::string& name) { Expect(name, *game->engine); }
    virtual engine::PrefsValues StoredProgress() const { return {}; }  // a fresh player: the tutorial is due
    void Expect(const std::string& name, engine::Engine& engine) { ExpectFrame(renderer->Render(engine), name); }
    void ExpectFrom(app::SnapshotRenderer& other, const std::string& name) { ExpectFrame(other.Render(*game->engine), name); }
    void ExpectFrame(SDL_Surface* frame, const std::string& name) {
        const auto reference = app_test::ReferenceDir() / (name + ".png");
        std::string error;
        if (app_test::UpdatingReferences()) {
            ASSERT_TRUE(app::SnapshotRenderer::SavePng(frame, reference, error)) << error;
            std::printf("updated %s\n", reference.string().c_str());
            return;
        }
        SDL_Surface* expected = app_test::LoadArgb(reference);
        ASSERT_NE(expected, nullptr) << reference << " is missing; run tools/update-snapshots";
        const app_test::Difference d = app_test::Compare(frame, expected);
        SDL_FreeSurface(expected);
        if (!app_test::CloseEnough(d)) {
            const auto actual = std::filesystem::temp_directory_path() / ("letterloft-" + name + "-actual.png");
            app::SnapshotRenderer::SavePng(frame, actual, error);
            ADD_FAILURE() << name << " differs from its reference (mean " << d.meanDistance << ", far " << d.farShare * 100
                          << "% of pixels); this frame is in " << actual;
        }
    }

    // Lets the autoplayer play, frame by frame, until `done` holds (or a minute has passed).
    bool PlayUntil(::game::Autoplayer& player, const std::function<bool()>& done) {
        for (int i = 0; i < 3600 && !done(); ++i) {
            player.Act();
            game->Frames(1);
        }
        return done();
    }

    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            game->Frames(1);
        }
        return -1;
    }

    std::optional<app::FontFiles> fonts;
    std::unique_ptr<app::SnapshotRenderer> renderer;
    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_F(SnapshotTest, LaunchScreen) { Expect("launch"); }

TEST_F(SnapshotTest, LoadingScreenHalfWay) {
    engine::Image* bar = game->levels().loadingBarFillIMG.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(FramesUntil([&] { return bar->fillAmount >= 0.5f; }), 0);
    EXPECT_LT(bar->fillAmount, 0.75f);
    Expect("loading-half");
}

TEST_F(SnapshotTest, SettingsScreenOpen) {
    auto* settings = ::game::GameSettingsManager::Instance.get();
    ASSERT_NE(settings, nullptr);
    settings->settingsScreen->Show(/*immediate=*/true);
    // One frame: the switches show their state icons, and the loading screen that the launch
    // starts is still fully transparent.
    game->Frames(1);
    Expect("settings-open");
}

// The command line's snapshot writes the same launch frame as the renderer above.
TEST_F(SnapshotTest, CommandLineSnapshotMatchesTheLaunchReference) {
    if (app_test::UpdatingReferences()) GTEST_SKIP() << "references are being rewritten";
    const auto dir = app_test::ScratchDir("cli-snapshot");
    std::string output;
    const int status = app_test::Run(std::string(LETTERLOFT_GAME_EXE) + " --headless --save-dir " + dir.string() +
                                         " --snapshot-size 540x960 --snapshot 0=" + (dir / "launch.png").string() +
                                         " --snapshot 0.5=" + (dir / "later.png").string(),
                                     output);
    ASSERT_EQ(status, 0) << output;
    SDL_Surface* cli = app_test::LoadArgb(dir / "launch.png");
    SDL_Surface* expected = app_test::LoadArgb(app_test::ReferenceDir() / "launch.png");
    ASSERT_NE(cli, nullptr) << output;
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(app_test::CloseEnough(app_test::Compare(cli, expected)));
    SDL_FreeSurface(cli);
    SDL_FreeSurface(expected);
    EXPECT_TRUE(std::filesystem::exists(dir / "later.png"));
    std::filesystem::remove_all(dir);
}

// Moments of scripted play in a word level of rows and a column, dealt from a fixed seed
// and played by the autoplayer: the dealt board, a swap in flight, the win panel with coins flying.
class PlaySnapshotTest : public SnapshotTest {
protected:
    // The first shipped level with three words or more, rows and a column: the board opens on it.
    static int RowsAndAColumn() {
        const auto content = testing_support::ShippedContent();
        for (std::size_t k = 0; k < content.levels.levels.size(); ++k) {
            const auto& words = content.levels.levels[k].words;
            const bool column = std::any_of(words.begin(), words.end(), [](const auto& w) { return w.vertical; });
            const bool row = std::any_of(words.begin(), words.end(), [](const auto& w) { return !w.vertical; });
            if (words.size() >= 3 && row && column) return static_cast<int>(k);
        }
        return 0;
    }
    engine::PrefsValues StoredProgress() const override {
        const int k = RowsAndAColumn();
        return {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", k + 1}, {"LEVEL_INDEX", testing_support::ShippedContent().scenes.firstLevelIndex + k}, {"Cash", 40}};
    }
};

TEST_F(PlaySnapshotTest, MomentsOfPlay) {
    testing_support::GameHarness& play = *game;
    play.FramesUntilLoaded();
    ::game::Autoplayer player(*play.engine);
    auto stepUntil = [&](const std::function<bool()>& done) { return PlayUntil(player, done); };
    ASSERT_TRUE(stepUntil([] { return ::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState(); }));
    play.Frames(60);  // the deal's flights land
    Expect("board-dealt", *play.engine);

    ASSERT_TRUE(stepUntil([] { return ::game::SwapingManager::instance && ::game::SwapingManager::instance->secondCard; }));
    play.Frames(12);  // about half of the arched flight
    Expect("swap-in-flight", *play.engine);

    int done = 0;
    player.onLevelDone = [&](const auto&) { ++done; };
    ASSERT_TRUE(stepUntil([&] { return done > 0; }));
    play.Frames(40);  // the award's coins are on their way to the bar
    Expect("win-coins-flying", *play.engine);
}

// The fourth word level again, each moment on its own boot: a swap from the top row to the column's
// foot, the card flying over the other row; the hint's hand on the card it shows; a word just
// solved, its badge over the gathered cards in its confetti.
class BoardSnapshotTest : public PlaySnapshotTest {
protected:
    void Deal() {
        game->FramesUntilLoaded();
        ::game::Autoplayer player(*game->engine);
        ASSERT_TRUE(PlayUntil(player, [] { return ::game::ShuffleManager::instance && ::game::ShuffleManager::instance->GetGameState(); }));
        game->Frames(60);  // the deal's flights land
    }
    ::game::Card& CardOf(std::size_t collection, std::size_t slot) {
        return *::game::ShuffleManager::instance->collections.at(collection)->cards.at(slot);
    }
    void Tap(::game::Card& card) {
        const auto* camera = engine::Camera::main(*game->engine);
        game->engine->input().QueueTap(camera->WorldToScreenPoint(card.transform().position()).xy());
        game->Frames(1);
    }
};

TEST_F(BoardSnapshotTest, ACardInFlightOverAnotherWord) {
    Deal();
    // The first row's first card and the last card of the last column: the flight crosses the board.
    const auto& collections = ::game::ShuffleManager::instance->collections;
    std::size_t column = 0;
    for (std::size_t i = 0; i < collections.size(); ++i)
        if (!collections[i]->isHorizontal) column = i;
    ::game::Card& first = CardOf(0, 0);
    ::game::Card& foot = CardOf(column, collections[column]->cards.size() - 1);
    Tap(first);
    game->Frames(15);
    Tap(foot);
    ASSERT_TRUE(::game::SwapingManager::instance->secondCard);
    game->Frames(13);  // the flight is over the second row
    EXPECT_TRUE(first.lifted());
    Expect("swap-over-another-word");
}

TEST_F(BoardSnapshotTest, TheHintHandOnTheCardItShows) {
    Deal();
    ASSERT_NE(::game::HintManager::instance.get(), nullptr);
    ::game::HintManager::instance->GetHint();
    game->Frames(40);  // the hand's glide ends; the paid coin is on its way
    Expect("hint-hand");
}

// With no coins: the resting hand has stepped back, and a tap on the hint, a tenth of a second on,
// has the button shaking and the note saying why beside it; the balance stays 0.
class BrokeBoardSnapshotTest : public BoardSnapshotTest {
protected:
    engine::PrefsValues StoredProgress() const override {
        auto stored = BoardSnapshotTest::StoredProgress();
        stored["Cash"] = 0;
        return stored;
    }
};

TEST_F(BrokeBoardSnapshotTest, AHintTheBalanceCannotPayForIsRefused) {
    Deal();
    const auto* button = game->engine->Find("HintButton")->GetComponent<engine::UIRect>();
    game->engine->input().QueueTap((button->screenMin() + button->screenMax()) / 2);
    game->Frames(6);
    ASSERT_TRUE(::game::HintManager::instance->refusal->showing());
    EXPECT_EQ(game->prefs().GetInt("Cash"), 0);
    Expect("hint-refused");
}

TEST_F(BoardSnapshotTest, ASolvedWordShowsItsBadge) {
    Deal();
    ::game::Autoplayer player(*game->engine);
    auto badgeShown = [] {
        for (const auto& collection : ::game::ShuffleManager::instance->collections)
            if (collection->solvedBadge && collection->solvedBadge->activeSelf()) return true;
        return false;
    };
    ASSERT_TRUE(PlayUntil(player, badgeShown));
    game->Frames(24);  // the badge has popped; the confetti is in the air
    Expect("word-solved");
}

// The same level: a picked card in its highlight; a card dragged half way to the next word, under
// the finger; a word in the solved colour in the very frame its last swap lands.
TEST_F(BoardSnapshotTest, APickedCardIsHighlighted) {
    Deal();
    Tap(CardOf(0, 1));
    game->Frames(12);
    Expect("card-picked");
}

TEST_F(BoardSnapshotTest, ADraggedCardFollowsTheFinger) {
    Deal();
    const auto* camera = engine::Camera::main(*game->engine);
    ::game::Card& dragged = CardOf(0, 1);
    const engine::Vector2 from = camera->WorldToScreenPoint(dragged.transform().position()).xy();
    const engine::Vector2 to = camera->WorldToScreenPoint(CardOf(1, 0).transform().position()).xy();
    game->engine->input().QueuePointer({engine::PointerEvent::Kind::Down, from});
    game->Frames(1);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps / 2; ++i) {
        game->engine->input().QueuePointer({engine::PointerEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / kSteps)});
        game->Frames(1);
    }
    const engine::Vector2 finger = from + (to - from) * 0.5f;
    EXPECT_LT((camera->WorldToScreenPoint(dragged.transform().position()).xy() - finger).Magnitude(), 1.0f);
    Expect("card-dragged");
}

TEST_F(BoardSnapshotTest, ASpelledWordTakesTheSolvedColourAsItsSwapLands) {
    Deal();
    ::game::Autoplayer player(*game->engine);
    ASSERT_TRUE(PlayUntil(player, [] {
        for (const auto& collection : ::game::ShuffleManager::instance->collections)
            if (collection->IsCompleted()) return true;
        return false;
    }));
    Expect("word-spelled");
}

// A level of two words of one length: the first row made to spell the second's word, and the
// second's clue nudging, the slot and its clue in their glow.
class NudgeSnapshotTest : public BoardSnapshotTest {
protected:
    static int TwoWordsOfOneLength() {
        const auto content = testing_support::ShippedContent();
        for (std::size_t k = 0; k < content.levels.levels.size(); ++k) {
            const auto& words = content.levels.levels[k].words;
            if (words.size() == 2 && words[0].word.size() == words[1].word.size() && !words[1].clue.empty()) return static_cast<int>(k);
        }
        return 0;
    }
    engine::PrefsValues StoredProgress() const override {
        const int k = TwoWordsOfOneLength();
        return {{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", k + 1}, {"LEVEL_INDEX", testing_support::ShippedContent().scenes.firstLevelIndex + k}, {"Cash", 40}};
    }
};

TEST_F(NudgeSnapshotTest, AWordSpelledInTheWrongRowNudgesItsOwnClue) {
    Deal();
    auto& collections = ::game::ShuffleManager::instance->collections;
    ASSERT_EQ(collections.size(), 2u);
    ::game::Collection& row = *collections[0];
    const std::u16string other = collections[1]->GetCorrectWord();
    ASSERT_NE(other, row.GetCorrectWord());
    auto* swapper = ::game::SwapingManager::instance.get();
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (row.cards[i]->GetChar() == other[i]) continue;
        ::game::Card* donor = nullptr;
        for (std::size_t c = 0; c < collections.size() && !donor; ++c)
            for (std::size_t j = (c == 0 ? i + 1 : 0); j < collections[c]->cards.size() && !donor; ++j)
                if (collections[c]->cards[j]->GetChar() == other[i]) donor = collections[c]->cards[j].get();
        ASSERT_NE(donor, nullptr);
        Tap(*row.cards[i]);
        game->Frames(15);
        Tap(*donor);
        ASSERT_GE(FramesUntil([&] { return !swapper->secondCard; }), 0);
        ASSERT_FALSE(collections[1]->IsCompleted()) << "the fixture solved the other word on its way";
    }
    ASSERT_EQ(row.GetCurrentWord(), other);
    ASSERT_FALSE(row.IsCompleted());
    game->Frames(17);  // the swell's height
    ASSERT_TRUE(collections[1]->clue);
    EXPECT_GT(collections[1]->clue->transform().localScale().x, 1.2f);
    // The slot glows round its plate and cards and round its clue.
    for (const engine::GameObject* lit : {&collections[1]->gameObject(), collections[1]->clue.get()}) {
        const engine::GameObject* glow = nullptr;
        for (engine::Transform* child : lit->transform().children())
            if (child->gameObject().name() == "NudgeGlow") glow = &child->gameObject();
        ASSERT_NE(glow, nullptr) << lit->name();
        EXPECT_GT(glow->GetComponent<engine::SpriteRenderer>()->color.a, 0.9f) << lit->name();
    }
    Expect("clue-nudged");
}

// The first room, entered the way a won level enters it: fresh with the tutorial pointer, a part
// popping in after its coins, and the completed room in the middle of its swing with confetti.
class RoomSnapshotTest : public SnapshotTest {
protected:
    engine::PrefsValues StoredProgress() const override {
        engine::PrefsValues stored{{"FINISHED_TUTORIAL", 1}, {"CURRENT_LEVEL", 2}, {"Cash", 40}};
        for (const auto& [key, value] : extra) stored[key] = value;
        return stored;
    }
    void EnterFirstRoom() {
        game->FramesUntilLoaded();
        game->levels().LoadSpceficLevel(game->assets->content().scenes.firstRoomIndex);
        game->FramesUntilLoaded();
    }
    void TapButton(::game::PurchaseButton& button) {
        const auto* camera = engine::Camera::main(*game->engine);
        game->engine->input().QueueTap(camera->WorldToScreenPoint(button.transform().position()).xy());
        game->Frames(1);
    }
    engine::PrefsValues extra;
};

TEST_F(RoomSnapshotTest, AFreshRoomAndAPartPoppingIn) {
    EnterFirstRoom();
    game->Frames(70);  // the pointer's glide to the tutorial button
    Expect("room-fresh");

    auto& manager = *::game::RoomManager::instance;
    auto& tutorialButton = *manager.purchaseButtons.at(0);
    auto& part = *tutorialButton.GetRoomPart();
    TapButton(tutorialButton);
    ASSERT_GE(FramesUntil([&] { return part.transform().localScale().x > 0.5f; }), 0);
    Expect("room-part-popping");
}

// The sofa (9 coins) paid with the 3 coins the player has: its tag shows "3 of 9" over the 6 still to pay.
TEST_F(RoomSnapshotTest, APartPaidInPartShowsWhatIsPaidOnItsTag) {
    game->prefs().SetInt("RoomTutorial", 1);  // learned on an earlier visit
    game->prefs().SetInt("Cash", 3);
    EnterFirstRoom();
    auto& manager = *::game::RoomManager::instance;
    auto& sofa = *manager.purchaseButtons.back();
    ASSERT_EQ(sofa.price, 9);
    TapButton(sofa);
    ASSERT_GE(FramesUntil([&] { return sofa.priceText->text == "6"; }), 0);
    game->Frames(20);  // the last pulse has ended
    ASSERT_TRUE(sofa.tag->paidRow->activeSelf());
    EXPECT_EQ(sofa.tag->paidText->text, "3 of 9");
    Expect("room-part-paid-in-part");
}

class CompletedRoomSnapshotTest : public RoomSnapshotTest {
protected:
    void SetUp() override {
        const auto content = testing_support::ShippedContent();
        const auto& room = content.rooms.rooms.at(0);
        for (std::size_t i = 0; i + 1 < room.parts.size(); ++i)
            extra["CURRENT_ROOM0" + room.roomID + std::to_string(room.parts[i].index)] = 1;
        extra["RoomTutorial"] = 1;  // learned on an earlier visit
        RoomSnapshotTest::SetUp();
    }
};

TEST_F(CompletedRoomSnapshotTest, TheCompletedRoomMidSwing) {
    EnterFirstRoom();
    auto& manager = *::game::RoomManager::instance;
    TapButton(*manager.purchaseButtons.back());
    ASSERT_GE(FramesUntil([&] { return manager.completed(); }), 0);
    game->Frames(static_cast<int>(manager.roomAnimationDuration * 30));  // half way through the swing
    Expect("room-completed-swing");
    game->Frames(static_cast<int>(manager.roomAnimationDuration * 30) + 12);  // the confetti after it
    ASSERT_TRUE(manager.confetiParticles->isPlaying());
    Expect("room-completed-confetti");

    // The same moment on a small phone and on a landscape tablet: the banner stays on the floor,
    // between the room and its Next button.
    for (const auto& [w, h] : {std::pair{360, 800}, std::pair{1024, 768}}) {
        app::SnapshotRenderer shaped(w, h, *fonts);
        std::string reason;
        ASSERT_TRUE(shaped.Open(reason)) << reason;
        game->engine->screen() = app::FitScreen(w, h, {});
        game->Frames(1);
        ExpectFrom(shaped, "room-completed-" + std::to_string(w) + "x" + std::to_string(h));
    }
}

}  // namespace


// A new player's first scene, played by tapping only where the guide pointer rests: level one with
// the hand on the first card to tap, and level two just dealt.
TEST_F(SnapshotTest, TutorialLevels) {
    testing_support::GameHarness& play = *game;
    play.FramesUntilLoaded();
    ::game::Autoplayer player(*play.engine);
    auto stepUntil = [&](const std::function<bool()>& done) { return PlayUntil(player, done); };
    auto* guide = ::game::TutorialManager::instance.get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(stepUntil([&] { return guide->currentPointerTransform == 1; }));  // play tapped: level one is dealt
    play.Frames(62);  // the 1 s glide to the first card ends
    Expect("tutorial-level-one", *play.engine);

    auto* shuffler = ::game::TutorialShufflingManager::instance.get();
    ASSERT_TRUE(stepUntil([&] { return !shuffler->levelTwoCollections.at(0)->cards.empty(); }));
    play.Frames(30);  // the deal's flights land
    Expect("tutorial-level-two", *play.engine);
}

// A player who taps U first, where the hand does not point: the hand leaves its script and shows
// the way from there, on N, stepped down below the picked U.
TEST_F(SnapshotTest, TutorialHandFindsItsOwnWay) {
    testing_support::GameHarness& play = *game;
    play.FramesUntilLoaded();
    ::game::Autoplayer player(*play.engine);
    auto* guide = ::game::TutorialManager::instance.get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(PlayUntil(player, [&] { return guide->currentPointerTransform == 1; }));
    play.Frames(62);
    auto& u = *::game::TutorialShufflingManager::instance->levelOneCollections.at(0)->cards.at(0);
    ASSERT_EQ(u.GetChar(), u'U');
    const auto* camera = engine::Camera::main(*play.engine);
    play.engine->input().QueueTap(camera->WorldToScreenPoint(u.transform().position() + engine::Vector3{0, 0.15f, 0}).xy());
    play.Frames(62);
    ASSERT_FALSE(guide->onScript());
    Expect("tutorial-own-way", *play.engine);
}
