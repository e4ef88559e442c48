/*
 * Turns a GameContent into one binary image and back. One set of Fields templates lists the
 * members of the structures, and Writer and Reader are both callable with such a list, so the same
 * list appends bytes in one direction and consumes them in the other, recursing down to numbers,
 * flags and text. The body holds no names or types, so the order of the lists is the format
 * itself, and changing it needs a new kContentBakeVersion. BakeContent puts a header before the
 * body; UnbakeContent checks that header before Reader sees the body, and hands over the result
 * only if no byte is left.
 */
#include "game/content/ContentBake.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/prefs/FilePrefsBackend.h"

namespace game {
namespace {

constexpr std::string_view kMagic = "LLCB";
// The magic and three u32s: 4 + 3 * 4 = 16. The offsets 4, 8 and 12 in UnbakeContent and the order
// of writing in BakeContent have to change together with this.
constexpr std::size_t kHeaderSize = 16;

// The web toolchain's libc++ has no std::bit_cast.
uint32_t FloatBits(float v) {
    // Copies the representation unchanged, so 1.0f becomes 0x3F800000 and a value comes back bit
    // for bit, with no rounding on the way.
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// These traits pick the branch in Put and Get at compile time. The map one takes any comparator; a
// container they do not match falls through to the last branch and needs a Fields list of its own.
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C> struct IsMap<std::map<K, V, C>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Every count and index is written as 64 bits, so the 32-bit page reads what the 64-bit desktop
// wrote; every other integer is 32 bits, the only width the content has.
template <class T> constexpr std::size_t WireSize() {
    // Stops the build on a short or, on the 64-bit desktop, an int64_t member, which would
    // otherwise be cut to four bytes without notice.
    static_assert(std::is_same_v<T, std::size_t> || sizeof(T) == 4, "content integers are 32 bits wide, or counts");
    return std::is_same_v<T, std::size_t> ? 8 : 4;
}

// Appends values to `bytes` with no padding, tags or separators. What a value is must therefore
// follow from its place in the field lists.
class Writer {
public:
    // The fold over the comma runs strictly left to right, which is what makes the order of the
    // arguments the order in the image. The parameters are non-const references so that one field
    // list serves Reader too.
    template <class... T> void operator()(T&... values) { (Put(values), ...); }

    std::string bytes;

private:
    void PutUnsigned(uint64_t v, std::size_t size) {
        // Low byte first by shifting, so the byte order of the host does not matter: 0x0102 in 2
        // bytes becomes 02 01.
        for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }

    template <class T> void Put(T& v) {
        // Has to come before the integral branch: bool counts as an integral type too, and its one
        // byte would fail the assertion in WireSize.
        if constexpr (std::is_same_v<T, bool>) {
            bytes += static_cast<char>(v ? 1 : 0);
        } else if constexpr (std::is_enum_v<T>) {
            // A named copy, because Put takes an lvalue. The underlying type has to be 32 bits
            // wide to pass WireSize.
            auto raw = static_cast<std::underlying_type_t<T>>(v);
            Put(raw);
        } else if constexpr (std::is_integral_v<T>) {
            // A negative number is sign-extended here and then cut to its low four bytes: -1 is
            // written as FF FF FF FF, which Get turns back into -1.
            PutUnsigned(static_cast<uint64_t>(v), WireSize<T>());
        } else if constexpr (std::is_same_v<T, float>) {
            PutUnsigned(FloatBits(v), 4);
        } else if constexpr (std::is_same_v<T, std::string>) {
            PutUnsigned(v.size(), 8);
            bytes += v;
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            // The length counts UTF-16 units, not bytes or characters, and each unit takes two
            // bytes. GetCount is given 2 as the item size for this reason.
            PutUnsigned(v.size(), 8);
            for (char16_t c : v) PutUnsigned(c, 2);
        } else if constexpr (IsVector<T>::value) {
            PutUnsigned(v.size(), 8);
            for (auto& item : v) Put(item);
        } else if constexpr (IsMap<T>::value) {
            PutUnsigned(v.size(), 8);
            for (auto& [key, value] : v) {
                // The key of a map entry is const. Passed as it is, T would be deduced as a const
                // type, the is_same tests above would fail and a string key would end up in the
                // Fields branch; the copy drops the const.
                auto k = key;
                Put(k);
                Put(value);
            }
        } else if constexpr (IsOptional<T>::value) {
            // The flag always precedes the value; an empty optional is this one byte and nothing
            // more.
            bool present = v.has_value();
            Put(present);
            if (present) Put(*v);
        } else {
            // The lists stand further down, yet are found: the call depends on T, and
            // argument-dependent lookup at instantiation searches the namespace of Writer itself.
            // That also covers engine types, so the lists must stay in the same namespace as
            // Writer and Reader.
            Fields(*this, v);
        }
    }
};

// Reads what Writer wrote. The first fault stops it; later reads then do nothing, so a field list
// needs no checks of its own.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    template <class... T> void operator()(T&... values) { (Get(values), ...); }

    const char* fault() const { return fault_; }
    std::size_t left() const { return rest_.size(); }

private:
    bool Fail(const char* fault) {
        // Keeps the first fault, since later ones would only be consequences of it. The text is
        // held as a bare pointer, so pass string literals.
        if (!fault_) fault_ = fault;
        return false;
    }

    bool GetUnsigned(uint64_t& v, std::size_t size) {
        if (fault_) return false;
        // Checked before anything is consumed, so the indexing below stays inside the view.
        if (rest_.size() < size) return Fail("its data ends inside a field");
        v = 0;
        // The cast to unsigned char comes first because a plain char may be signed, and a byte
        // such as 0xFF would then spread ones over the higher bytes.
        for (std::size_t i = 0; i < size; ++i) v |= uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        rest_.remove_prefix(size);
        return true;
    }

    // Every item takes a byte at least, so a count beyond the bytes left is a damaged count, caught
    // before it asks for memory.
    bool GetCount(std::size_t& count, std::size_t itemSize = 1) {
        uint64_t n = 0;
        if (!GetUnsigned(n, 8)) return false;
        // Divides instead of multiplying the count, which could overflow. With 5 bytes left and
        // items of 2, 5 / 2 = 2, so a count of 3 is refused.
        if (n > rest_.size() / itemSize) return Fail("a list's length runs past the end of its data");
        // Cannot lose bits even where size_t is 32 bits, as n is now no larger than the size of
        // the view.
        count = static_cast<std::size_t>(n);
        return true;
    }

    // Mirrors Put branch by branch; a change to one needs the same change in the other. After a
    // fault a value may be left half filled, which is harmless because UnbakeContent then drops
    // the whole structure.
    template <class T> void Get(T& v) {
        if (fault_) return;
        if constexpr (std::is_same_v<T, bool>) {
            uint64_t raw = 0;
            if (!GetUnsigned(raw, 1)) return;
            if (raw > 1) {
                Fail("a flag holds neither 0 nor 1");
                return;
            }
            v = raw == 1;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Get(raw);
            v = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            uint64_t raw = 0;
            if (!GetUnsigned(raw, WireSize<T>())) return;
            // Four bytes always fit a 32-bit type, so this can only trip for a size_t on a 32-bit
            // machine, for example at a stored count of 4294967296.
            if (raw > std::numeric_limits<std::make_unsigned_t<T>>::max()) {
                Fail("a count is too large for this machine");
                return;
            }
            // Goes through the unsigned type of the same width, so FF FF FF FF becomes 4294967295
            // and then -1 for an int32_t.
            v = static_cast<T>(static_cast<std::make_unsigned_t<T>>(raw));
        } else if constexpr (std::is_same_v<T, float>) {
            uint64_t raw = 0;
            if (GetUnsigned(raw, 4)) v = BitsFloat(static_cast<uint32_t>(raw));
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::size_t size = 0;
            if (!GetCount(size)) return;
            // GetCount has made sure that `size` bytes are there. The text is copied, so the
            // result does not depend on the image staying in memory.
            v.assign(rest_.substr(0, size));
            rest_.remove_prefix(size);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            std::size_t size = 0;
            if (!GetCount(size, 2)) return;
            v.clear();
            // The size is tested before the read, so no unit beyond the last is taken; a fault
            // ends the loop as well.
            for (uint64_t c = 0; v.size() < size && GetUnsigned(c, 2);) v += static_cast<char16_t>(c);
        } else if constexpr (IsVector<T>::value) {
            std::size_t size = 0;
            if (!GetCount(size)) return;
            // Drops any default items, then grows one by one instead of reserving `size`: the
            // count is only checked against one byte per item, while an item in memory can be far
            // larger.
            v.clear();
            while (v.size() < size && !fault_) Get(v.emplace_back());
        } else if constexpr (IsMap<T>::value) {
            std::size_t size = 0;
            if (!GetCount(size)) return;
            // As with the vector, defaults must go first, or keys absent from the image would
            // survive in the result.
            v.clear();
            for (std::size_t i = 0; i < size && !fault_; ++i) {
                typename T::key_type key{};
                typename T::mapped_type value{};
                Get(key);
                Get(value);
                // The pair is stored only once both halves are read. If a key came twice, the
                // later value would win.
                v.insert_or_assign(std::move(key), std::move(value));
            }
        } else if constexpr (IsOptional<T>::value) {
            bool present = false;
            Get(present);
            // Clears a default value, so that an absent flag really gives an empty optional.
            v.reset();
            if (present && !fault_) Get(v.emplace());
        } else {
            Fields(*this, v);
        }
    }

    std::string_view rest_;
    const char* fault_ = nullptr;
};

// One list per structure, in image order: writing and reading both walk it. A field left out of
// its list keeps its default on the page, which the round-trip test catches.

template <class A> void Fields(A& a, engine::Vector2& v) { a(v.x, v.y); }
// The member names only have to compile: two neighbours of the same type swapped in a list still
// round-trip, but an image baked before the swap would load them crosswise. That is why an order
// change needs a new version as well.
template <class A> void Fields(A& a, engine::Vector3& v) { a(v.x, v.y, v.z); }
template <class A> void Fields(A& a, engine::Color& c) { a(c.r, c.g, c.b, c.a); }
template <class A> void Fields(A& a, engine::Keyframe& k) { a(k.time, k.value, k.inTangent, k.outTangent); }
template <class A> void Fields(A& a, engine::AnimationCurve& c) { a(c.keys); }
template <class A> void Fields(A& a, engine::CustomParameters& p) { a(p.Curve); }
template <class A> void Fields(A& a, engine::EaseInOutParameters& p) { a(p.EasingPower); }
template <class A> void Fields(A& a, engine::EaseInOutElasticParameters& p) { a(p.ElasticityPower); }
template <class A> void Fields(A& a, engine::EasingEquationsParameters& p) {
    a(p.Custom, p.EaseIn, p.EaseOut, p.EaseInOut, p.EaseInElastic, p.EaseOutElastic, p.EaseInOutElastic);
}
template <class A> void Fields(A& a, EasingType& e) { a(e.MotionType, e.easingEquationsParameters); }

template <class A> void Fields(A& a, SolutionMarkersContent& m) {
    a(m.solutionHOriginalPos, m.solutionHTargetPos, m.solutionHAnimationDuration, m.solutionVOriginalPos, m.solutionVTargetPos,
      m.solutionVAnimationDuration);
}
template <class A> void Fields(A& a, CardPulseContent& p) { a(p.targetScale, p.scalingDuration, p.scalingCurve); }
template <class A> void Fields(A& a, CardContent& c) {
    // The casts choose the lists of the two bases. Passing `c` itself would select this same list
    // again and recurse without end.
    a(static_cast<CardPulseContent&>(c), c.size, c.restScale, c.faceColor, c.letterColor, c.letterSize, c.faceOrder, c.letterOrder,
      c.poffDuration, c.markerOrder, c.markerLetterColor, c.markerLetterSize, static_cast<SolutionMarkersContent&>(c));
}
template <class A> void Fields(A& a, CollectionMotionContent& m) {
    a(m.cardIntroDuration, m.easing, m.waveAnimationEasing, m.waveScalingCurve, m.targetScale, m.scalingDuration, m.scalingCurve);
}
template <class A> void Fields(A& a, CollectionContent& c) {
    // A structure with a single base needs its own list even if it adds just one field: without it
    // the call would still compile by converting to the base, and the added fields would be left
    // out of the image.
    a(static_cast<CollectionMotionContent&>(c), c.rowSpacing, c.columnSpacing, c.plateColor, c.plateOrder, c.confettiDuration);
}
template <class A> void Fields(A& a, SwapContent& s) { a(s.swapingDuration, s.xCurve, s.yCurve); }
template <class A> void Fields(A& a, PopupMotionContent& p) {
    a(p.targetColor, p.targetScale, p.targetPosition, p.animationDuration, p.colorCurve, p.positionCurve, p.scaleCurve);
}
template <class A> void Fields(A& a, PopupContent& p) {
    // Here the base comes last, while CardContent and CollectionContent start with one. Either
    // works, as long as the place stays the same within one version.
    a(p.restPosition, p.restScale, p.restColor, p.fontSize, p.sortingOrder, static_cast<PopupMotionContent&>(p));
}
template <class A> void Fields(A& a, PlayControlContent& p) {
    a(p.position, p.size, p.label, p.labelSize, p.showDuration, p.hideDuration);
}
template <class A> void Fields(A& a, BoardContent& b) { a(b.card, b.collection, b.swap, b.popup, b.playControl); }

template <class A> void Fields(A& a, Currency& c) { a(c.id, c.startAmount, c.isCapped, c.maxCap); }
template <class A> void Fields(A& a, CoinContent& c) {
    a(c.randomDelayRange, c.maxUnitsToShow, c.currencyAppearDuration, c.currencyMovementDuration, c.currencyAppearMotionType,
      c.currencyMovementMotionType, c.targetIconScale, c.targetTextScale, c.scaleDuration, c.coinTravelDuration, c.coinTravelCurve,
      c.scaleCurve, c.additionColor, c.defaultColor, c.coinArriveSound, c.coinSprite, c.coinSize, c.holderPosition, c.poolSize);
}
template <class A> void Fields(A& a, CurrencyContent& c) { a(c.currencies, c.coins); }
template <class A> void Fields(A& a, Economy& e) { a(e.hintPrice, e.tutorialCoins, e.coinsPerWord, e.endScreenBonus); }

template <class A> void Fields(A& a, PlayArea& p) { a(p.min, p.max); }
template <class A> void Fields(A& a, WordSlot& w) { a(w.word, w.vertical, w.position, w.clue); }
template <class A> void Fields(A& a, WordLevel& l) { a(l.words, l.theme); }
template <class A> void Fields(A& a, LevelList& l) { a(l.playArea, l.levels); }

template <class A> void Fields(A& a, RoomPartContent& p) {
    a(p.index, p.price, p.name, p.glyph, p.position, p.size, p.button, p.tutorial, p.rests);
}
template <class A> void Fields(A& a, RoomBackdrop& b) {
    a(b.wall, b.floor, b.trim, b.wallHeight, b.floorDepth, b.window, b.windowPosition, b.windowSize);
}
template <class A> void Fields(A& a, RoomContent& r) { a(r.roomID, r.roomNumber, r.title, r.backdrop, r.parts, r.tutorialSpots); }
template <class A> void Fields(A& a, RoomList& r) { a(r.rooms); }
template <class A> void Fields(A& a, RoomMotionTuning& t) {
    a(t.roomAnimationDuration, t.targetRotation, t.targetPostion, t.targetScale, t.roomRotationAnimationCurve,
      t.roomPositionAnimationCurve, t.roomScaleAnimationCurve, t.partAnimationDuration, t.partAnimationCurve);
}
template <class A> void Fields(A& a, PurchaseButtonTuning& t) { a(t.animationDuration, t.animationCurve, t.TextAnimationCurve); }
template <class A> void Fields(A& a, RoomTutorialTuning& t) { a(t.easing); }
template <class A> void Fields(A& a, RoomTuning& t) { a(static_cast<RoomMotionTuning&>(t), t.button, t.tutorial); }

template <class A> void Fields(A& a, TutorialColumnContent& c) { a(c.position, c.levelOneTutorial); }
template <class A> void Fields(A& a, TutorialWordContent& w) { a(w.word, w.scramble, w.collection, w.clue); }
template <class A> void Fields(A& a, TutorialSpotContent& s) { a(s.onCard, s.collection, s.slot, s.position); }
template <class A> void Fields(A& a, TutorialPointerContent& p) {
    a(p.size, p.tip, p.cardTip, p.start, p.sortingOrder, p.easing, p.swapingDuration, p.xCurve, p.yCurve);
}
template <class A> void Fields(A& a, TutorialPopInContent& p) { a(p.objects, p.scalingDuration, p.scalingCurve, p.targetScale); }
template <class A> void Fields(A& a, TutorialContent& t) {
    a(t.caption, t.collections, t.levelOne, t.levelTwo, t.spots, t.pointer, t.popIn, t.card, t.collection, t.swap);
}

template <class A> void Fields(A& a, SceneLayout& s) {
    a(s.tutorialLevelAvailable, s.tutorialLevelIndex, s.firstLevelIndex, s.lastLevelIndex, s.firstRoomIndex, s.lastRoomIndex);
}
template <class A> void Fields(A& a, SoundContent& s) { a(s.clips, s.volume, s.pitch, s.group); }
template <class A> void Fields(A& a, AudioContent& c) {
    a(c.sfxSources, c.musicClip, c.musicVolume, c.clipLengths, c.mixerGroups, c.sounds);
}
template <class A> void Fields(A& a, PanelTiming& p) { a(p.showSeconds, p.hideSeconds); }
template <class A> void Fields(A& a, LevelSceneContent& l) {
    a(l.bubbleSize, l.bubbleSpacing, l.bubbleRowY, l.levelTextY, l.panelShowSeconds, l.panelHideSeconds);
}
template <class A> void Fields(A& a, HintContent& h) { a(h.pointerDuration, h.home, h.pointerSize); }
template <class A> void Fields(A& a, GameContent& c) {
    // The root list, from which the others are reached. BakeContent has already narrowed the last
    // members to one language when it is walked.
    a(c.scenes, c.audio, c.loadingScreen, c.settingsScreen, c.analyticsDebug, c.analyticsCollector, c.board, c.currency, c.economy, c.levelScene, c.hint,
      c.levels, c.rooms, c.room, c.tutorial, c.strings, c.levelsLanguage, c.languageLevels);
}

void PutU32(std::string& out, uint32_t v) {
    // The same low-byte-first form as in the body; U32At is its inverse.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t U32At(std::string_view bytes, std::size_t at) {
    uint32_t v = 0;
    // Does no bounds check: the caller must hold at least `at` + 4 bytes, which UnbakeContent
    // ensures by testing kHeaderSize first.
    for (std::size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

}  // namespace

std::string BakeContent(const GameContent& content, std::string_view language) {
    // The field lists take their structures by reference for the reader's sake; the writer walks a
    // copy rather than casting the caller's const away.
    GameContent copy = content;
    // Only the pack of this language travels in the image, so the packs of the others are emptied
    // two lines down.
    copy.levels = content.LevelsOf(language);
    // Records the language that was asked for, also where the pack is the English one standing in
    // for it.
    copy.levelsLanguage = std::string(language);
    copy.languageLevels.clear();
    Writer writer;
    // The body is written first because the header needs its length and checksum.
    writer(copy);
    std::string image(kMagic);
    PutU32(image, kContentBakeVersion);
    // The length field is 32 bits, so a body has to stay below 4 GiB.
    PutU32(image, static_cast<uint32_t>(writer.bytes.size()));
    // Covers the body alone; the header is guarded by the separate checks on its fields.
    PutU32(image, engine::FilePrefsBackend::Crc32(writer.bytes));
    return image + writer.bytes;
}

bool UnbakeContent(std::string_view bytes, GameContent& out, std::string& fault) {
    // The checks run from the coarsest to the finest, so that the message names the real cause: a
    // file of another kind is not called damaged, nor is an image of another version or a
    // truncated one. `fault` is written on failure only.
    if (bytes.empty()) {
        fault = "is empty";
        return false;
    }
    if (bytes.size() < kHeaderSize) {
        fault = "is too short for its header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        fault = "is not baked content (it does not start with LLCB)";
        return false;
    }
    const uint32_t version = U32At(bytes, 4), length = U32At(bytes, 8), checksum = U32At(bytes, 12);
    // Comes before the body is looked at, since the field lists only fit an image of their own
    // version.
    if (version != kContentBakeVersion) {
        fault = "is baked content of format " + std::to_string(version) + "; this game reads format " +
                std::to_string(kContentBakeVersion) + " (bake it again)";
        return false;
    }
    const std::string_view body = bytes.substr(kHeaderSize);
    if (body.size() != length) {
        // With a stored length of 100, a body of 60 bytes gives "60 of its 100 bytes" and one of
        // 103 gives "3 bytes past the end". Testing which is larger first keeps the unsigned
        // subtraction from wrapping.
        fault = body.size() < length ? "is cut short: " + std::to_string(body.size()) + " of its " + std::to_string(length) + " bytes of data"
                                     : "has " + std::to_string(body.size() - length) + " bytes past the end of its data";
        return false;
    }
    if (engine::FilePrefsBackend::Crc32(body) != checksum) {
        fault = "is damaged: its checksum does not match its data";
        return false;
    }
    // Read into a fresh object and moved to `out` only after the last check, so a failure half way
    // leaves the caller's content untouched.
    GameContent content;
    Reader reader(body);
    reader(content);
    // Can still happen with a matching checksum, for example when a field list grew without a new
    // version number and the reader runs out of bytes.
    if (reader.fault()) {
        fault = std::string("is damaged: ") + reader.fault();
        return false;
    }
    // The opposite case: the lists consumed less than was written, so the values read may belong
    // to other fields.
    if (reader.left() > 0) {
        fault = "is damaged: " + std::to_string(reader.left()) + " bytes are left after its last field";
        return false;
    }
    out = std::move(content);
    return true;
}

}  // namespace game
