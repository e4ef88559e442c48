// What the board shows a player besides the design's motions: a picked card's colours, a spelled
// word's colours from the frame its check passes, a picked card under the dragging finger, and the
// nudge of the slot whose word was spelled in another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "support/BoardTestHelpers.h"

using engine::Color;
using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;
using game::Card;
using testing_support::BoardFixture;
using testing_support::Level;

namespace {

Color FaceOf(const Card& card) { return card.GetComponent<engine::SpriteRenderer>()->color; }

// Row CAT with slots at x = -1, 0, 1 (y 4); column DOG with slots at y = -0.1, -1, -1.9 (x 3).
game::WordLevel CatAndDog() { return Level({{"CAT", false, {0, 4}}, {"DOG", true, {3, -1}}}); }

TEST(BoardFeedback, APickedCardIsTintedAndASpelledWordTakesTheSolvedColoursInTheFrameItsCheckPasses) {
    BoardFixture f(CatAndDog());
    // ACT lies in the CAT row, so swapping its first two cards spells the word.
    f.DealFixed({u"ACT", u"DOG"});
    Card& a = f.card(0, 0);
    Card& c = f.card(0, 1);
    const Color rest = FaceOf(a);
    // Were either colour equal to the resting one, the checks below would pass without a tint.
    ASSERT_NE(a.pickedColours.face, rest);
    ASSERT_NE(a.solvedColours.face, rest);

    f.Tap(a);
    EXPECT_EQ(FaceOf(a), a.pickedColours.face);
    EXPECT_EQ(a.letter->color, a.pickedColours.letter);
    EXPECT_EQ(FaceOf(c), rest);

    f.Tap(c);
    EXPECT_EQ(FaceOf(a), rest) << "the swap's second tap puts the first card back to rest";
    int frames = 0;
    // Each pass checks the colours and then steps one frame, and the loop ends on the frame in
    // which the word completes. No frame runs between that and the checks after it, so a tint that
    // came one frame late would fail. The limit of 120 stops a word that never completes.
    while (!f.collection(0).IsCompleted() && frames < 120) {
        for (const Card* card : {&a, &c, &f.card(0, 2)}) ASSERT_EQ(FaceOf(*card), rest) << "before the check, frame " << frames;
        f.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(f.collection(0).IsCompleted());
    for (const auto& card : f.collection(0).cards) {
        EXPECT_EQ(FaceOf(*card), card->solvedColours.face);
        EXPECT_EQ(card->letter->color, card->solvedColours.letter);
    }
    EXPECT_EQ(FaceOf(f.card(1, 0)), rest) << "the unsolved column keeps its colours";
    f.Frames(240);
    for (const auto& card : f.collection(0).cards) EXPECT_EQ(FaceOf(*card), card->solvedColours.face) << "and keeps them gathered";
}

// A board whose pointer is driven event by event, so a test decides in which frame a press, a move
// or a release arrives. selected counts the OnCardSelected calls.
struct DragFixture {
    BoardFixture f{CatAndDog()};
    int selected = 0;
    DragFixture() {
        f.DealFixed({u"TCA", u"DOG"});
        // The listener keeps this, so the fixture must not be moved or copied once built.
        f.swapper().OnCardSelected.AddListener([this](Card&) { ++selected; });
    }
    // Only queues the event; the caller must run a frame for the board to see it.
    void Pointer(PointerEvent::Kind kind, Vector3 world) { f.engine().input().QueuePointer({kind, f.ScreenPoint(world)}); }
    // Presses `card` a little off its centre and drags it, a frame a step, to `to`, still held.
    Vector3 PressAndDrag(Card& card, Vector3 to, int steps = 6) {
        const Vector3 grab{-0.1f, 0.05f, 0};  // inside both a row card's and a column card's tap area
        const Vector3 from = card.transform().position() + grab;
        Pointer(PointerEvent::Kind::Down, from);
        f.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The finger starts at the card's centre plus grab and heads for to plus grab, so the
            // card, held by the same point, ends centred on to. With 6 steps the third move is at
            // half the way and the sixth exactly at the end. The cast matters: i / steps in whole
            // numbers would stay 0 until the last step.
            Pointer(PointerEvent::Kind::Move, from + (to + grab - from) * (static_cast<float>(i) / steps));
            f.Frames(1);
        }
        return grab;
    }
};

TEST(BoardFeedback, ADraggedCardFollowsTheFingerAndSwapsInTheFrameItIsReleasedOverAnother) {
    DragFixture d;
    BoardFixture& f = d.f;
    Card& t = f.card(0, 0);
    Card& o = f.card(1, 1);
    const Vector3 homeT = t.GetCardPosition(), homeO = o.GetCardPosition();
    const Vector3 grab = d.PressAndDrag(t, homeO);
    EXPECT_TRUE(engine::ApproxEqual(t.transform().position(), homeO)) << "the card is under the finger, held where it was pressed";
    EXPECT_EQ(f.swapper().firstCard.get(), &t);
    EXPECT_FALSE(f.swapper().secondCard);
    EXPECT_EQ(f.Plays("cardSwap"), 0);

    d.Pointer(PointerEvent::Kind::Up, homeO + grab);
    f.Frames(1);
    EXPECT_EQ(f.swapper().secondCard.get(), &o) << "the release over O starts the swap in its own frame";
    EXPECT_EQ(f.Plays("cardSwap"), 1);
    // The cards change collections at the swap's start, while both are still in flight; their
    // positions settle after SwapFrames().
    EXPECT_EQ(f.collection(0).cards[0].get(), &o);
    EXPECT_EQ(f.collection(1).cards[1].get(), &t);

    f.Frames(f.SwapFrames() + 2);
    EXPECT_FALSE(f.swapper().firstCard);
    EXPECT_EQ(t.transform().position(), homeO);
    EXPECT_EQ(o.transform().position(), homeT);
    EXPECT_EQ(d.selected, 2);
    EXPECT_EQ(f.Plays("cardSwap"), 1) << "one swap, not two";
    // Both cards take taps again in their new places: a tap-tap swaps them back.
    f.Tap(t);
    f.Tap(o);
    f.Frames(f.SwapFrames() + 2);
    EXPECT_EQ(f.collection(0).cards[0].get(), &t);
    EXPECT_EQ(t.transform().position(), homeT);
}

TEST(BoardFeedback, ADragReleasedOverNoCardPutsTheCardBackStillPicked) {
    // The second run taps 3 frames into the 0.2 s way back, about 12 frames long at 60 a second,
    // so the swap starts while the card is still moving.
    for (const bool tapDuringReturn : {false, true}) {
        SCOPED_TRACE(tapDuringReturn ? "tapped on its way back" : "tapped once back");
        DragFixture d;
        BoardFixture& f = d.f;
        Card& t = f.card(0, 0);
        Card& d0 = f.card(1, 0);
        const Vector3 homeT = t.GetCardPosition(), homeD = d0.GetCardPosition();
        // Far from the row at y 4 and the column at x 3, so no card lies under the release.
        const Vector3 nowhere{-4, -5, 0};
        const Vector3 grab = d.PressAndDrag(t, nowhere);
        ASSERT_TRUE(engine::ApproxEqual(t.transform().position(), nowhere));
        d.Pointer(PointerEvent::Kind::Up, nowhere + grab);
        f.Frames(1);
        EXPECT_EQ(f.swapper().firstCard.get(), &t);
        EXPECT_FALSE(f.swapper().secondCard);
        if (!tapDuringReturn) {
            f.Frames(BoardFixture::FramesFor(0.2f) + 1);
            EXPECT_EQ(t.transform().position(), homeT);
            EXPECT_EQ(f.swapper().firstCard.get(), &t) << "still picked";
        } else {
            f.Frames(3);
        }
        f.Tap(d0);
        EXPECT_EQ(f.swapper().secondCard.get(), &d0);
        f.Frames(f.SwapFrames() + 2);
        EXPECT_EQ(t.transform().position(), homeD) << "the swap, not the way back, settles the card";
        EXPECT_EQ(d0.transform().position(), homeT);
        EXPECT_EQ(f.Plays("cardSwap"), 1);
    }
}

// How strongly the nudge's glow under `lit` shows: 0 when it has none.
float GlowAlpha(const engine::GameObject& lit) {
    // Looks at direct children only. A glow that has faded to 0 and one that is absent give the
    // same answer.
    for (engine::Transform* child : lit.transform().children())
        if (child->gameObject().name() == "NudgeGlow")
            if (const auto* glow = child->gameObject().GetComponent<engine::SpriteRenderer>()) return glow->color.a;
    return 0;
}

TEST(BoardFeedback, AWordSpelledInAnotherSlotNudgesThatSlotWithoutLockingAnything) {
    struct Case {
        const char* what;
        std::string treeClue;
        bool treeSolvedFirst;
        bool nudged;
    };
    const Case cases[] = {
        {"its clue nudges", "🌳", false, true},
        {"a slot without a clue nudges its plate", "", false, true},
        {"a solved slot is left alone", "🌳", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture f(Level({{"PINE", false, {0, 4}, "🌲"}, {"TREE", false, {0, 1}, c.treeClue}}));
        // TERE becomes TREE when its cards 1 and 2 change places, so the swap below spells the
        // second slot's word in the first. For the solved case both slots are dealt TERE, and the
        // second is spelled first.
        f.DealFixed({u"TERE", c.treeSolvedFirst ? u"TERE" : u"PNIE"});
        game::Collection& pine = f.collection(0);
        game::Collection& tree = f.collection(1);
        if (c.treeSolvedFirst) {
            f.Tap(f.card(1, 1));
            f.Tap(f.card(1, 2));
            f.Frames(f.SwapFrames() + 2);
            ASSERT_TRUE(tree.IsCompleted());
            // Lets the solved word come to rest, since the scale and position taken below serve as
            // the rest values.
            f.Frames(240);
        }
        engine::GameObject& nudged = c.treeClue.empty() ? tree.gameObject() : *tree.clue;
        const Vector3 restScale = nudged.transform().localScale(), restAt = nudged.transform().localPosition();
        f.Tap(f.card(0, 1));
        f.Tap(f.card(0, 2));
        f.Frames(f.SwapFrames() + 1);
        ASSERT_EQ(pine.GetCurrentWord(), u"TREE");
        EXPECT_FALSE(pine.IsCompleted());
        EXPECT_FALSE(pine.nudging());
        EXPECT_EQ(tree.nudging(), c.nudged);
        f.Frames(BoardFixture::FramesFor(0.25f));
        // Comparing with c.nudged tests both directions: a swell above 1.1 times where one is due,
        // and none of that size elsewhere.
        EXPECT_EQ(nudged.transform().localScale().x > restScale.x * 1.1f, c.nudged);
        // The glow is up round the slot's plate and cards, and round its clue; on no other slot.
        EXPECT_EQ(GlowAlpha(tree.gameObject()) > 0.9f, c.nudged);
        if (tree.clue) {
            EXPECT_EQ(GlowAlpha(*tree.clue) > 0.9f, c.nudged);
        }
        EXPECT_EQ(GlowAlpha(pine.gameObject()), 0);
        // 0.75 s in all since the check: the swell is over, while the glow is still above half.
        // The next half second brings the total to 1.25 s, when it is out.
        f.Frames(BoardFixture::FramesFor(0.5f));
        EXPECT_FALSE(tree.nudging());
        // Exact equality: the swell must end on the rest values themselves, not just near them.
        EXPECT_EQ(nudged.transform().localScale(), restScale);
        EXPECT_EQ(nudged.transform().localPosition(), restAt);
        EXPECT_EQ(GlowAlpha(tree.gameObject()) > 0.5f, c.nudged) << "the glow outlasts the swell";
        f.Frames(BoardFixture::FramesFor(0.5f));
        EXPECT_EQ(GlowAlpha(tree.gameObject()), 0) << "and is out within a second and a quarter";
        // Nothing locked: PINE's cards still swap, and PINE can still be spelled.
        f.Tap(f.card(0, 0));
        f.Tap(f.card(0, 0));
        f.Frames(f.SwapFrames() + 2);
        EXPECT_EQ(f.Plays("cardSwap"), c.treeSolvedFirst ? 3 : 2);
    }
}

}  // namespace
