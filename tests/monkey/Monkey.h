// A player who does anything at any moment: taps cards (wherever they are, flying or not), drags
// from one card to another (in one frame, or held over a few frames so that the card follows the
// finger), taps twice in one frame, taps room parts, any button that is up and
// empty space, presses the hint key, opens and closes the settings panel, and sends the app to the
// background and back, during deals, flights, pop-ins, loads and panels. Seeded, so a run repeats.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/audio_settings/GameSettingsManager.h"
#include "game/board/CardBase.h"
#include "game/rooms/PurchaseButton.h"
#include "support/BoardTestHelpers.h"

namespace monkey {

class Monkey {
public:
    explicit Monkey(engine::Engine& engine, uint64_t seed) : engine_(engine), state_(seed) {}

    // Queues at most one act for the next frame, about one frame in `every`. Call once per frame.
    void Act(int every = 6) {
        if (background_ > 0 && --background_ == 0) engine_.SetApplicationPaused(false);
        if (held_ > 0) return MoveHeldDrag();
        if (Below(static_cast<uint32_t>(every)) != 0) return;
        const uint32_t kind = Below(40);
        if (kind < 12) {
            TapAWorldTarget();
        } else if (kind < 16) {
            DragBetweenCards();
        } else if (kind < 19) {
            TapAWorldTarget();
            TapAWorldTarget();
            ++doubleTaps;
        } else if (kind < 27) {
            TapAButton();
        } else if (kind < 30) {
            engine_.input().QueueKey(engine::Key::Space, true);
            engine_.input().QueueKey(engine::Key::Space, false);
            ++hintKeys;
        } else if (kind < 34) {
            ToggleSettings();
        } else if (kind < 36) {
            GoToBackground();
        } else {
            engine_.input().QueueTap({Unit() * engine_.screen().width, Unit() * engine_.screen().height});
            ++spaceTaps;
        }
    }

    // Back in the foreground, so that what follows is played in an app that runs.
    void Calm() {
        if (background_ > 0) engine_.SetApplicationPaused(false);
        background_ = 0;
        // and with no finger left on the screen
        if (held_ > 0) engine_.input().QueuePointer({engine::PointerEvent::Kind::Up, dragTo_});
        held_ = 0;
    }

    // Uniform in [0, n).
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }

    // While set, random button taps leave out the room's next button: a player busy buying parts
    // leaves the room on purpose, not by a stray tap.
    bool shopping = false;

    int cardTaps = 0, partTaps = 0, drags = 0, heldDrags = 0, doubleTaps = 0, buttonTaps = 0, hintKeys = 0, settingsTaps = 0, pauses = 0,
        spaceTaps = 0;
    int acts() const { return cardTaps + partTaps + drags + buttonTaps + hintKeys + settingsTaps + pauses + spaceTaps; }
    std::string Describe() const {
        std::ostringstream s;
        s << acts() << " acts (" << cardTaps << " card taps, " << doubleTaps << " frames with two taps, " << drags << " drags (" << heldDrags << " held over frames), "
          << partTaps << " room part taps, " << buttonTaps << " button taps, " << settingsTaps << " settings taps, " << hintKeys
          << " hint keys, " << pauses << " trips to the background, " << spaceTaps << " taps on empty space)";
        return s.str();
    }

private:
    // splitmix64: small, and the same sequence with every standard library.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

    template <class T>
    std::vector<T*> ActiveInScene() {
        std::vector<T*> found;
        for (const auto& object : engine_.activeScene().objects())
            if (auto* c = object->GetComponent<T>(); c && object->activeInHierarchy()) found.push_back(c);
        return found;
    }
    template <class T>
    T* Pick(const std::vector<T*>& among) {
        return among.empty() ? nullptr : among[Below(static_cast<uint32_t>(among.size()))];
    }
    // Mostly the middle of the object, sometimes near its edge.
    engine::Vector2 ScreenPointOn(const engine::GameObject& object) {
        const float spread = Below(4) == 0 ? 0.8f : 0.1f;
        const engine::Vector3 at = object.transform().position() + engine::Vector3{(Unit() - 0.5f) * spread, (Unit() - 0.5f) * spread, 0};
        const engine::Camera* camera = engine::Camera::main(engine_);
        return camera ? camera->WorldToScreenPoint(at).xy() : engine::Vector2{};
    }

    // A card of either board (the word levels' or the tutorial's), or in a room a part for sale.
    void TapAWorldTarget() {
        if (auto* card = Pick(ActiveInScene<game::CardBase>())) {
            engine_.input().QueueTap(ScreenPointOn(card->gameObject()));
            ++cardTaps;
        } else if (auto* part = Pick(ActiveInScene<game::PurchaseButton>())) {
            engine_.input().QueueTap(ScreenPointOn(part->gameObject()));
            ++partTaps;
        } else {
            TapAButton();
        }
    }

    // A press on one card that slides onto another and lifts there.
    void DragBetweenCards() {
        const std::vector<game::CardBase*> cards = ActiveInScene<game::CardBase>();
        if (cards.size() < 2) return TapAWorldTarget();
        const engine::Vector2 from = ScreenPointOn(Pick(cards)->gameObject());
        const engine::Vector2 to = ScreenPointOn(Pick(cards)->gameObject());
        ++drags;
        if (Below(2) == 0) return engine_.input().QueueDrag(from, to);
        engine_.input().QueuePointer({engine::PointerEvent::Kind::Down, from});
        dragFrom_ = from;
        dragTo_ = to;
        steps_ = held_ = 2 + static_cast<int>(Below(8));
        ++heldDrags;
    }
    // One step of the held drag a frame, lifting at its end.
    void MoveHeldDrag() {
        --held_;
        const float done = 1 - static_cast<float>(held_) / static_cast<float>(steps_);
        const engine::Vector2 at = dragFrom_ + (dragTo_ - dragFrom_) * done;
        engine_.input().QueuePointer({held_ > 0 ? engine::PointerEvent::Kind::Move : engine::PointerEvent::Kind::Up, at});
    }

    void TapAButton() {
        std::vector<engine::Button*> buttons;
        for (engine::Scene* scene : engine_.loadedScenes())
            for (const auto& object : scene->objects())
                if (auto* button = object->GetComponent<engine::Button>(); button && object->activeInHierarchy())
                    if (!shopping || object->name() != "NextButton") buttons.push_back(button);
        if (buttons.empty()) return;
        testing_support::QueueUiTap(engine_, Pick(buttons)->gameObject());
        ++buttonTaps;
    }

    // The header's settings button when the panel is closed, its close button when it is open.
    void ToggleSettings() {
        const bool open = game::GameSettingsManager::Instance && game::GameSettingsManager::Instance->GetSettingsState();
        engine::GameObject* target = engine_.Find(open ? "CloseButton" : "SettingsButton");
        if (!target) return;
        if (!target->GetComponent<engine::UIRect>())
            if (auto* button = target->GetComponentInChildren<engine::Button>()) target = &button->gameObject();
        testing_support::QueueUiTap(engine_, *target);
        ++settingsTaps;
    }

    // The app loses the screen for a while (a call, the home button) and comes back.
    void GoToBackground() {
        if (background_ > 0) return;
        engine_.SetApplicationPaused(true);
        background_ = 1 + static_cast<int>(Below(40));
        ++pauses;
    }

    engine::Engine& engine_;
    uint64_t state_;
    int background_ = 0;
    // A drag held over frames: the steps left, of how many, from where to where.
    int held_ = 0, steps_ = 0;
    engine::Vector2 dragFrom_{}, dragTo_{};
};

}  // namespace monkey
