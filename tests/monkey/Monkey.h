// A player who taps anything at any moment: cards (wherever they are, flying or not), any button
// that is up, and empty space, during deals, flights, loads and panels. Seeded, so a run repeats.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/board/CardBase.h"
#include "support/BoardTestHelpers.h"

namespace monkey {

class Monkey {
public:
    explicit Monkey(engine::Engine& engine, uint64_t seed) : engine_(engine), state_(seed) {}

    // Queues at most one tap for the next frame, about one frame in `every`.
    void Act(int every = 6) {
        if (Below(static_cast<uint32_t>(every)) != 0) return;
        const uint32_t kind = Below(20);
        if (kind < 10) {
            TapACard();
        } else if (kind < 16) {
            TapAButton();
        } else {
            engine_.input().QueueTap({Unit() * engine_.screen().width, Unit() * engine_.screen().height});
            ++spaceTaps;
        }
    }

    // Uniform in [0, n).
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }

    int cardTaps = 0, buttonTaps = 0, spaceTaps = 0;
    int taps() const { return cardTaps + buttonTaps + spaceTaps; }

private:
    // splitmix64: small, and the same sequence with every standard library.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

    void TapACard() {
        // Either board's cards: the word levels' and the tutorial's.
        std::vector<game::CardBase*> cards;
        for (const auto& object : engine_.activeScene().objects())
            if (auto* card = object->GetComponent<game::CardBase>(); card && object->activeInHierarchy()) cards.push_back(card);
        if (cards.empty()) return TapAButton();
        const engine::Vector3 at = cards[Below(static_cast<uint32_t>(cards.size()))]->transform().position();
        // Mostly the middle of the card, sometimes near its edge.
        const float spread = Below(4) == 0 ? 0.8f : 0.1f;
        testing_support::QueueWorldTap(engine_, at + engine::Vector3{(Unit() - 0.5f) * spread, (Unit() - 0.5f) * spread, 0});
        ++cardTaps;
    }

    void TapAButton() {
        std::vector<engine::Button*> buttons;
        for (engine::Scene* scene : engine_.loadedScenes())
            for (const auto& object : scene->objects())
                if (auto* button = object->GetComponent<engine::Button>(); button && object->activeInHierarchy()) buttons.push_back(button);
        if (buttons.empty()) return;
        testing_support::QueueUiTap(engine_, buttons[Below(static_cast<uint32_t>(buttons.size()))]->gameObject());
        ++buttonTaps;
    }

    engine::Engine& engine_;
    uint64_t state_;
};

}  // namespace monkey
