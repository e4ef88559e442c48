/*
 * Plays one clip state per layer, posing transforms from their keys and reporting named events as
 * time passes them. Update steps the layers in order: Advance moves a layer's time and fires the
 * events it crosses, then Apply writes the pose. Play, and the first update of an idle layer, go
 * through Begin, which poses the object at once. Receivers run in the middle of a step and may
 * call Play, so Begin raises the layer's serial and the step in progress gives up when it sees the
 * change.
 */
#include "engine/animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// The keys must not be empty, so callers test first. Mixes towards the first key later than time:
// keys at 0 and 2 read at 0.5 give u = 0.25.
template <class Key, class Mix>
auto Sample(const std::vector<Key>& keys, float time, Mix mix) {
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time < b.time) {
            const float span = b.time - a.time;
            return span > 0 ? mix(a.value, b.value, (time - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace

// Null when the layer has not been started, or when an index no longer fits because the layers or
// states were edited. Callers must test for it.
const AnimatorState* Animator::StateOf(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(playing_.size()) || layer >= static_cast<int>(layers.size())) return nullptr;
    const int state = playing_[static_cast<std::size_t>(layer)].state;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(state)] : nullptr;
}

// A negative layer searches them all, and only the first one with a state of that name starts it.
// With kKeepTime a state already playing there carries on untouched, while another starts from 0.
// If nothing matches, the layers play on as they were.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        const auto& states = layers[static_cast<std::size_t>(l)].states;
        for (int s = 0; s < static_cast<int>(states.size()); ++s) {
            if (states[static_cast<std::size_t>(s)].name != stateName) continue;
            if (normalizedTime == kKeepTime) {
                if (StateOf(l) == &states[static_cast<std::size_t>(s)]) return;
                normalizedTime = 0;
            }
            Begin(l, s, normalizedTime);
            return;
        }
    }
    Log::Warning("Animator on '" + gameObject().name() + "': no state '" + std::string(stateName) + "' on layer " +
                 std::to_string(layer));
}

void Animator::Begin(int layer, int state, float normalizedTime) {
    if (playing_.size() < layers.size()) playing_.resize(layers.size());
    Playing& p = playing_[static_cast<std::size_t>(layer)];
    const AnimationClip& clip = layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip;
    float n = std::isnan(normalizedTime) ? 0 : std::max(normalizedTime, 0.0f);
    if (!clip.loop) n = std::min(n, 1.0f);
    // A looping start is split into whole passes and a rest: 2.25 on a clip of length 2 gives 2
    // passes and time 0.5.
    const float whole = clip.loop ? std::floor(n) : 0;
    p.state = state;
    p.passes = static_cast<int>(whole);
    p.time = clip.length > 0 ? (n - whole) * clip.length : 0;
    if (!clip.loop && n >= 1) p.time = std::max(clip.length, 0.0f);
    p.eventsFromStart = true;
    // Tells an Advance or FireBetween still on the call stack that its state was replaced, even if
    // the same state was started again.
    ++p.serial;
    p.targets.assign(clip.tracks.size(), nullptr);
    Apply(layer);
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    StateInfo info;
    info.state = StateOf(layer);
    if (!info.state) return info;
    const Playing& p = playing_[static_cast<std::size_t>(layer)];
    const float length = info.state->clip.length;
    // The reverse of the split in Begin; a clip without length counts as finished.
    info.normalizedTime = static_cast<float>(p.passes) + (length > 0 ? p.time / length : 1);
    return info;
}

Connection Animator::AddEventReceiver(std::string_view function, std::function<void(const AnimationEvent&)> receiver) {
    auto it = receivers_.find(function);
    if (it == receivers_.end()) it = receivers_.try_emplace(std::string(function)).first;
    return it->second.Connect(std::move(receiver));
}

void Animator::Update() {
    if (playing_.size() < layers.size()) playing_.resize(layers.size());
    const float dt = std::max(time().deltaTime() * speed, 0.0f);
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        // A layer told nothing plays its first state, as it would when the object woke.
        if (!StateOf(l)) {
            if (layers[static_cast<std::size_t>(l)].states.empty()) continue;
            Begin(l, 0, 0);
        }
        Advance(l, dt * StateOf(l)->speed);
    }
}

void Animator::Advance(int layer, float dt) {
    const uint32_t serial = playing_[static_cast<std::size_t>(layer)].serial;
    const AnimationClip& clip = StateOf(layer)->clip;
    // Copied: a receiver may edit the clip while its events are reported.
    const float length = clip.length;
    const bool loops = clip.loop;
    Playing* p = &playing_[static_cast<std::size_t>(layer)];
    // Only the first step after Begin includes its starting time; for later steps the step before
    // has already reported events at that exact time.
    bool inclusive = std::exchange(p->eventsFromStart, false);
    float from = p->time;
    float remaining = std::max(dt, 0.0f);
    if (length <= 0) {
        // A clip without length is a pose: its events are reported once, at the first step.
        if (inclusive) FireBetween(layer, 0, 0, true);
        return;
    }
    for (;;) {
        const float to = from + remaining;
        if (!loops || to < length) {
            const float end = std::min(to, length);
            // After a false, time and pose belong to the state a receiver started, so writing the
            // old end here would overwrite them.
            if (!FireBetween(layer, from, end, inclusive)) return;
            playing_[static_cast<std::size_t>(layer)].time = end;
            break;
        }
        // The pass ends inside this step: its last events, then the next pass from its start.
        if (!FireBetween(layer, from, length, inclusive)) return;
        p = &playing_[static_cast<std::size_t>(layer)];
        if (p->serial != serial) return;
        ++p->passes;
        remaining = to - length;
        from = 0;
        inclusive = true;
    }
    Apply(layer);
}

// Reports events in list order, not sorted by time. The state is looked up again before each one,
// because the receiver just called may have replaced it; false tells Advance to stop.
bool Animator::FireBetween(int layer, float from, float to, bool includeFrom) {
    const uint32_t serial = playing_[static_cast<std::size_t>(layer)].serial;
    const std::size_t count = StateOf(layer)->clip.events.size();
    for (std::size_t i = 0; i < count; ++i) {
        const AnimatorState* state = StateOf(layer);
        if (!state || playing_[static_cast<std::size_t>(layer)].serial != serial) return false;
        const AnimationEvent& event = state->clip.events[i];
        if ((includeFrom ? event.time >= from : event.time > from) && event.time <= to) Fire(event);
    }
    return playing_[static_cast<std::size_t>(layer)].serial == serial;
}

void Animator::Fire(const AnimationEvent& event) {
    auto it = receivers_.find(event.functionName);
    if (it != receivers_.end() && it->second.ListenerCount() > 0) {
        // A copy: a receiver may edit the clip that holds the event.
        const AnimationEvent copy = event;
        it->second.Invoke(copy);
        return;
    }
    if (std::find(unheard_.begin(), unheard_.end(), event.functionName) != unheard_.end()) return;
    // Remembering the name keeps a looping clip from logging the same warning on each pass.
    unheard_.push_back(event.functionName);
    Log::Warning("Animator on '" + gameObject().name() + "': no receiver for the animation event '" + event.functionName + "'");
}

void Animator::Apply(int layer) {
    const AnimatorState* state = StateOf(layer);
    if (!state) return;
    Playing& p = playing_[static_cast<std::size_t>(layer)];
    const auto& tracks = state->clip.tracks;
    if (p.targets.size() != tracks.size()) p.targets.assign(tracks.size(), nullptr);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TransformTrack& track = tracks[i];
        // Found again when missing: a child may be built after the state started.
        if (!p.targets[i]) p.targets[i] = FindPath(track.path);
        GameObject* target = p.targets[i].get();
        // A missing target skips only its own track, and is searched for again at the next Apply.
        if (!target) continue;
        Transform& t = target->transform();
        if (!track.position.empty())
            t.SetLocalPosition(Sample(track.position, p.time, [](Vector3 a, Vector3 b, float u) { return Vector3::Lerp(a, b, u); }));
        if (!track.rotation.empty())
            t.SetLocalRotation(Sample(track.rotation, p.time, [](Quaternion a, Quaternion b, float u) { return Quaternion::NlerpUnclamped(a, b, u); }));
        if (!track.scale.empty())
            t.SetLocalScale(Sample(track.scale, p.time, [](Vector3 a, Vector3 b, float u) { return Vector3::Lerp(a, b, u); }));
    }
}

// Goes down one name per level among direct children, taking the first match: Arm/Hand finds the
// child Arm, then Hand under it. An empty path gives the object itself, and a name not found gives
// null.
GameObject* Animator::FindPath(std::string_view path) const {
    GameObject* at = &gameObject();
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* child : at->transform().children())
            if (child->gameObject().name() == name) {
                next = &child->gameObject();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

}  // namespace engine
