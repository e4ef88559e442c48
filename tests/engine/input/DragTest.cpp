// A press dragged from one card onto another swaps them, as two taps would, on the real game's
// word board and in the tutorial; drags that end anywhere else are the first tap alone.
#include <gtest/gtest.h>

#include <vector>

#include "support/BoardTestHelpers.h"
#include "tests/game/tutorial/TutorialRig.h"

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;
using game::Card;
using testing_support::BoardFixture;
using testing_support::Level;
using testing_support::TutorialRig;

namespace {

// Row CAT with slots at x = -1, 0, 1 (y 4); column DOG with slots at y = -0.1, -1, -1.9 (x 3).
struct WordBoard {
    BoardFixture f{Level({{"CAT", false, {0, 4}}, {"DOG", true, {3, -1}}})};
    std::vector<Card*> selected;

    WordBoard() {
        f.DealFixed({u"TCA", u"DOG"});
        f.swapper().OnCardSelected.AddListener([this](Card& card) { selected.push_back(&card); });
    }
    // Down, a few moves on the way and the lift, one event a frame, as a finger makes them.
    void Drag(Vector3 from, Vector3 to) {
        const Vector2 a = f.ScreenPoint(from), b = f.ScreenPoint(to);
        auto& input = f.engine().input();
        input.QueuePointer({PointerEvent::Kind::Down, a});
        f.Frames(1);
        for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
            input.QueuePointer({PointerEvent::Kind::Move, a + (b - a) * t});
            f.Frames(1);
        }
        input.QueuePointer({PointerEvent::Kind::Up, b});
        f.Frames(1);
    }
};

struct WordBoardDrag : ::testing::Test, WordBoard {};

TEST_F(WordBoardDrag, FromCardToCardSwapsThemAsTwoTapsWould) {
    Card& a = f.card(0, 1);  // C
    Card& b = f.card(0, 0);  // T
    const Vector3 homeA = a.GetCardPosition(), homeB = b.GetCardPosition();
    const Vector2 ordersA = a.GetOrderLayers(), ordersB = b.GetOrderLayers();
    Drag(a.transform().position(), b.transform().position());
    EXPECT_EQ(selected, (std::vector<Card*>{&a, &b}));
    EXPECT_EQ(f.collection(0).GetCurrentWord(), u"CTA");
    EXPECT_EQ(a.GetOrderLayers(), ordersB);
    EXPECT_EQ(b.GetOrderLayers(), ordersA);
    EXPECT_EQ(f.Plays("cardPick"), 1);
    EXPECT_EQ(f.Plays("cardSwap"), 1);
    f.Frames(f.SwapFrames() + 20);
    EXPECT_EQ(a.transform().position(), homeB);
    EXPECT_EQ(b.transform().position(), homeA);
    EXPECT_FALSE(f.swapper().firstCard);
}

TEST_F(WordBoardDrag, AcrossWordsInOneFrameToo) {
    Card& a = f.card(0, 0);  // T of the row
    Card& g = f.card(1, 2);  // G of the column
    f.engine().input().QueueDrag(f.ScreenPoint(a.transform().position()), f.ScreenPoint(g.transform().position()));
    f.Frames(1);
    EXPECT_EQ(selected, (std::vector<Card*>{&a, &g}));
    EXPECT_EQ(f.collection(0).GetCurrentWord(), u"GCA");
    EXPECT_EQ(f.collection(1).GetCurrentWord(), u"DOT");
}

TEST(WordBoardDragElsewhere, IsJustTheTapOnTheFirstCard) {
    struct Case {
        const char* what;
        Vector3 offset;  // from the first card to where the press lifts
    };
    const Case cases[] = {
        {"lifted over nothing", {-3, -3, 0}},
        {"lifted over the first card itself", {0.2f, 0.1f, 0}},
        {"lifted where it went down", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordBoard t;
        Card& a = t.f.card(0, 1);
        const Vector3 at = a.transform().position();
        t.Drag(at, at + c.offset);
        EXPECT_EQ(t.selected, (std::vector<Card*>{&a}));
        EXPECT_EQ(t.f.swapper().firstCard, &a);
        EXPECT_EQ(t.f.Plays("cardSwap"), 0);
        // The next tap finishes the swap as usual: the drag left nothing pending.
        t.f.Tap(t.f.card(0, 2));
        EXPECT_EQ(t.f.collection(0).GetCurrentWord(), u"TAC");
    }
}

// Level one's column U N T: dragging U onto T spells TNU's swap, as tapping both does.
TEST(TutorialDrag, FromCardToCardSwapsThem) {
    TutorialRig t;
    t.DealLevelOne();
    game::TutorialCard& u = TutorialRig::card(t.levelOne(), 0);
    game::TutorialCard& tee = TutorialRig::card(t.levelOne(), 2);
    const engine::Camera& camera = *engine::Camera::main(*t.h.engine);
    // On the cards' tap bands: the part at the top that the card below leaves showing.
    const Vector3 band{0, 0.15f, 0};
    const Vector2 from = camera.WorldToScreenPoint(u.transform().position() + band).xy();
    t.h->input().QueuePointer({PointerEvent::Kind::Down, from});
    t.Frames(13);  // the later cards step down out of the pick's way meanwhile
    const Vector2 to = camera.WorldToScreenPoint(tee.transform().position() + band).xy();
    t.h->input().QueuePointer({PointerEvent::Kind::Move, (from + to) / 2});
    t.Frames(1);
    t.h->input().QueuePointer({PointerEvent::Kind::Up, to});
    t.Frames(1);
    EXPECT_EQ(t.Plays("cardPick"), 1);
    EXPECT_EQ(t.Plays("cardSwap"), 1);
    t.Frames(40);
    EXPECT_EQ(TutorialRig::Letters(t.levelOne()), "TNU");
    EXPECT_FALSE(t.swapper().firstCard);
}

}  // namespace
