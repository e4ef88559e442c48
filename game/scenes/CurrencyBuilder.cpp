/*
 * Lays out one balance bar per currency on an overlay canvas, then makes the manager and gives it
 * a bar, a coin template and a pool of inactive coins for each currency. The position in the
 * content's currency list ties the parts together: index i sets the bar's row, its place in the
 * returned list and the manager item that uses it. The bars must therefore be built before the
 * items. All currencies share one holder and one coin look.
 */
#include "game/scenes/CurrencyBuilder.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIRect.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiFactory.h"

namespace game {
namespace {

constexpr float kScreenHeight = 1920;
constexpr float kHeaderHeight = 180;
constexpr float kBarHeight = 104;
constexpr float kBarWidth = 340;
constexpr float kBarLeft = 32;
constexpr float kBarGap = 16;
// Over the scenes' own UI (the coins land on top of the win panel), under the settings screen (200)
// and the loading screen (300).
constexpr int kCanvasOrder = 150;

CurrencyBar& BuildBar(engine::Transform& parent, GameAssets& assets, const Currency& currency, const CoinContent& coins,
                      int row) {
    // Positions count up from the bottom of a 1920-high screen, and each row sits 120 lower than
    // the one above. Row 0 is centred at 1920 - 180 - 16 - 52 = 1672, row 1 at 1552.
    const float y = kScreenHeight - kHeaderHeight - kBarGap - kBarHeight / 2 - row * (kBarHeight + kBarGap);
    auto& back = ui::MakeImage(parent, currency.GetID() + "Bar", {kBarLeft + kBarWidth / 2, y}, {kBarWidth, kBarHeight},
                               palette::kPanel, assets.Sprite("rounded_bar"));
    // The bar is only for show, so it must not catch taps meant for the UI beneath it.
    back.raycastTarget = false;
    auto& icon = ui::MakeImage(back.transform(), "Icon", {kBarLeft + kBarHeight / 2, y}, {kBarHeight - 16, kBarHeight - 16},
                               engine::Color::white(), assets.Sprite(coins.coinSprite));  // the sprite carries the gold
    icon.raycastTarget = false;
    // Shows the stored balance from the first frame, or the currency's start amount while nothing
    // is stored under its ID.
    auto& text = ui::MakeText(back.transform(), "Amount", {kBarLeft + kBarHeight + (kBarWidth - kBarHeight) / 2, y},
                              std::to_string(parent.gameObject().engine().prefs().GetInt(currency.GetID(), currency.GetStartAmount())),
                              60, coins.defaultColor);
    // The text fills what the square icon area leaves: 340 - 104 = 236 wide, from x 136 to the
    // bar's right edge at 372.
    text.GetComponent<engine::UIRect>()->size = {kBarWidth - kBarHeight, kBarHeight};
    auto& bar = back.gameObject().AddComponent<CurrencyBar>();
    bar.currencyIcon = icon.GetComponent<engine::UIRect>();
    bar.currencyText = &text;
    return bar;
}

}  // namespace

CurrencyObjects BuildCurrency(engine::Transform& parent, GameAssets& assets, const CurrencyContent& content) {
    engine::Engine& engine = parent.gameObject().engine();
    // The manager wakes only when the whole graph stands, with its designer data in place.
    engine::Engine::BuildScope scope(engine);
    const CoinContent& coins = content.coins;
    CurrencyObjects built;

    auto& canvas = parent.gameObject().scene().CreateObject("CurrencyCanvas", &parent);
    ui::MakeCanvas(canvas, kCanvasOrder);
    built.canvas = &canvas;
    // One bar under the other; the coin holder comes after them, so the coins are drawn on top.
    for (std::size_t i = 0; i < content.currencies.size(); ++i)
        built.bars.emplace_back(&BuildBar(canvas.transform(), assets, content.currencies[i], coins, static_cast<int>(i)));
    auto& holder = ui::MakeRect(canvas.transform(), "CoinHolder", coins.holderPosition, {1, 1});
    built.poolHolder = &holder;

    auto& managerObject = parent.gameObject().scene().CreateObject("CurrencyManager", &parent);
    auto& manager = managerObject.AddComponent<CurrencyManager>();
    built.manager = &manager;
    // Assigning through the base type copies the motion settings alone; the manager's other fields
    // are untouched and are filled in below.
    static_cast<CoinMotionContent&>(manager) = coins;
    // A missing name is no error for Sound, which returns an empty record, so this warning is the
    // only sign of a misspelt one.
    if (!assets.content().audio.sounds.count(coins.coinArriveSound))
        engine::Log::Warning("currency: the coin arrival sound \"" + coins.coinArriveSound +
                             "\" is not among the game's sounds; coins arrive silently");
    manager.coinArriveSFX = assets.Sound(coins.coinArriveSound);

    engine::SpriteRef coinSprite = assets.Sprite(coins.coinSprite);
    const engine::Vector2 coinSize = coins.coinSize;
    // Sprite and size are captured by value because the template is stored in the manager's items
    // and is used after this function has returned.
    engine::ObjectTemplate coinTemplate = [coinSprite, coinSize](engine::GameObject& coin) {
        coin.AddComponent<engine::UIRect>().size = coinSize;
        auto& image = coin.AddComponent<engine::Image>();
        image.sprite = coinSprite;
        image.color = engine::Color::white();
        image.raycastTarget = false;
    };

    manager.currencies.reserve(content.currencies.size());
    for (std::size_t i = 0; i < content.currencies.size(); ++i) {
        CurrencyItem item;
        // The item holds its own copy of the currency, so it does not depend on the content's list
        // staying in place.
        item.currency = std::make_shared<const Currency>(content.currencies[i]);
        item.currencyBar = built.bars[i];
        item.currencyTemplate = coinTemplate;
        item.poolHolder = &holder;
        item.additionColor = coins.additionColor;
        item.defaultColor = coins.defaultColor;
        // Each currency gets its own pool, though all coins hang below the one holder: two
        // currencies with a pool size of 10 make 20 coins. A size of 0 leaves the pool empty.
        for (int32_t k = 0; k < coins.poolSize; ++k) {
            auto& coin = holder.scene().CreateObject("Coin", &holder.transform());
            coinTemplate(coin);
            // Pooled coins wait inactive, so none shows before it is needed.
            coin.SetActive(false);
            item.currencyPool.emplace_back(&coin);
        }
        manager.currencies.push_back(std::move(item));
    }
    return built;
}

}  // namespace game
