// The currency as the game installs it: a persistent global object with the level sequencer, the
// sound player and everything BuildCurrency makes, on a real engine with a manual 60 Hz clock.
// Scene 0 launches straight into the word level at scene 1, whose load raises OnLevelStart.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio_settings/SFXManager.h"
#include "game/content/CurrencyContent.h"
#include "game/currency/CurrencyManager.h"
#include "game/level/LevelManager.h"
#include "game/scenes/CurrencyBuilder.h"
#include "game/scenes/GameAssets.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"

namespace testing_support {

// The defaults of the manager, made deterministic: fixed gaps of 0.1 s between coins, linear
// motion, a straight coin path that reaches the target at 90 % of the flight, full size at once.
inline game::CurrencyContent PlainCurrencyContent() {
    game::CurrencyContent c;
    game::Currency cash;
    cash.id = "Cash";
    cash.startAmount = 20;
    cash.isCapped = false;
    cash.maxCap = 0;
    c.currencies.push_back(cash);
    c.coins.randomDelayRange = {0.1f, 0.1f};
    c.coins.currencyAppearMotionType.MotionType = engine::MotionType::Linear;
    c.coins.currencyMovementMotionType.MotionType = engine::MotionType::Linear;
    c.coins.coinTravelCurve = engine::AnimationCurve::Linear(0, 0, 0.9f, 1);
    c.coins.scaleCurve = engine::AnimationCurve::Constant(1);
    c.coins.additionColor = {1, 0.8f, 0.2f, 1};
    c.coins.defaultColor = {0.2f, 0.2f, 0.3f, 1};
    c.coins.poolSize = 0;
    return c;
}

struct CurrencyRig {
    explicit CurrencyRig(game::CurrencyContent content = PlainCurrencyContent(), engine::PrefsValues stored = {},
                         std::function<void(engine::Scene&)> levelScene = nullptr)
        : t(nullptr), assets(std::make_shared<game::GameAssets>(ShippedContent())) {
        t->RegisterScene(1, "level", [levelScene](engine::Scene& s) {
            if (levelScene) levelScene(s);
        });
        for (const auto& [key, value] : stored) t->prefs().SetInt(key, value);
        t->AddBeforeFirstSceneHook([this, content](engine::Engine& e) {
            auto& root = e.Build(
                "Global",
                [&](engine::GameObject& g) {
                    auto& levels = g.AddComponent<game::LevelManager>();
                    levels.tutorialLevelAvailable = false;
                    levels.firstLevelIndex = levels.lastLevelIndex = 1;
                    levels.firstRoomIndex = levels.lastRoomIndex = 2;
                    auto& sfx = g.AddComponent<game::SFXManager>();
                    sfx.Sources.emplace_back(&g.scene().CreateObject("source", &g.transform()).AddComponent<engine::AudioSource>());
                    built = game::BuildCurrency(g.transform(), *assets, content);
                },
                nullptr, &e.persistentScene());
            e.DontDestroyOnLoad(root);
        });
        t.Boot();
        // The launch loads scene 1; its OnLevelStart rewrites the balance text.
        const int frames = t.FramesUntil([this] {
            return t->activeScene().buildIndex() == 1 && game::LevelManager::Instance && !game::LevelManager::Instance->isLoading();
        });
        if (frames < 0) ADD_FAILURE() << "the level never started";
    }

    game::CurrencyManager& manager() { return *built.manager; }
    game::CurrencyItem& cash() { return manager().currencies.at(0); }
    engine::TextLabel& text() { return *built.bars.at(0)->currencyText; }
    engine::Transform& icon() { return built.bars.at(0)->currencyIcon->transform(); }
    std::string shown() { return text().text; }
    int32_t stored() { return t->prefs().GetInt("Cash"); }
    const engine::SilentAudioDevice& audio() { return static_cast<engine::SilentAudioDevice&>(t->audio()); }
    int activeCoins() {
        int n = 0;
        for (auto& c : cash().currencyPool) n += c && c->activeSelf() ? 1 : 0;
        return n;
    }
    void Frames(int n) { t.Frames(n); }

    engine::MemoryLogSink log;
    engine::LogSinkScope logScope{log};
    TestEngine t;
    std::shared_ptr<game::GameAssets> assets;
    game::CurrencyObjects built;
};

}  // namespace testing_support
