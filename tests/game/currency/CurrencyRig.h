// The currency as the game installs it, on the one game rig: the real global object with the
// given currency content, and a word level of the test's own at the first level's index, which the
// launch loads straight away (its load raises OnLevelStart).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/CurrencyContent.h"
#include "game/currency/CurrencyBar.h"
#include "game/currency/CurrencyManager.h"
#include "game/level/LevelManager.h"
#include "support/GameHarness.h"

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

// The shipped content with this currency and no tutorial, so the launch goes to the first level.
inline game::GameContent WithCurrency(game::CurrencyContent currency) {
    game::GameContent content = ShippedContent();
    content.currency = std::move(currency);
    content.scenes.tutorialLevelAvailable = false;
    return content;
}

struct CurrencyRig {
    explicit CurrencyRig(game::CurrencyContent content = PlainCurrencyContent(), engine::PrefsValues stored = {},
                         std::function<void(engine::Scene&)> levelScene = nullptr)
        : t(WithCurrency(std::move(content)), std::move(stored), 4096, {},
            {{ShippedContent().scenes.firstLevelIndex, [levelScene](engine::Scene& s) {
                  if (levelScene) levelScene(s);
              }}}) {
        t.Boot();
        const int firstLevel = t.assets->content().scenes.firstLevelIndex;
        const int frames = t.FramesUntil([&] {
            return t.sceneIndex() == firstLevel && game::LevelManager::Instance && !game::LevelManager::Instance->isLoading();
        });
        if (frames < 0) ADD_FAILURE() << "the level never started";
        built.manager = game::CurrencyManager::Instance;
        if (built.manager)
            for (auto& item : built.manager->currencies) built.bars.push_back(item.currencyBar);
    }

    game::CurrencyManager& manager() { return *built.manager; }
    game::CurrencyItem& cash() { return manager().currencies.at(0); }
    engine::TextLabel& text() { return *built.bars.at(0)->currencyText; }
    engine::Transform& icon() { return built.bars.at(0)->currencyIcon->transform(); }
    std::string shown() { return text().text; }
    int32_t stored() { return t->prefs().GetInt("Cash"); }
    const engine::SilentAudioDevice& audio() { return t.audio(); }
    int activeCoins() {
        int n = 0;
        for (auto& c : cash().currencyPool) n += c && c->activeSelf() ? 1 : 0;
        return n;
    }
    void Frames(int n) { t.Frames(n); }

    engine::MemoryLogSink log;
    engine::LogSinkScope logScope{log};
    GameHarness t;
    struct Built {
        engine::Ref<game::CurrencyManager> manager;
        std::vector<engine::Ref<game::CurrencyBar>> bars;
    } built;
};

}  // namespace testing_support
