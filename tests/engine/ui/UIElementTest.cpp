/*
 * Checks how UI geometry, group settings and fill values resolve, using objects built on a booted
 * engine. Hit tests depend on scale inherited from the parent, and group queries walk from an
 * object up through its ancestors, so both tests build small hierarchies first. The fill test
 * needs only a lone image.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Engine.h"
#include "support/BootedEngineTest.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

using UIElementTest = testing_support::BootedEngineTest;

TEST_F(UIElementTest, RectCoversItsSizeAroundThePivotTimesTheScale) {
    GameObject& parent = Object();
    parent.transform().SetLocalScale({2, 1, 1});
    GameObject& o = Object(&parent);
    o.transform().SetPosition({500, 500, 0});
    o.transform().SetLocalScale({1, -3, 1});  // mirrored in y, still covering 300 px
    UIRect& rect = o.AddComponent<UIRect>();
    rect.size = {100, 100};
    rect.pivot = {0, 1};  // the position is the top-left corner
    struct Point {
        Vector2 at;
        bool inside;
    };
    // The combined scale is 2 by -3, so the rect spans x 500 to 700 and y 200 to 500; keeping the
    // sign would give y 500 to 800. The first two points are opposite corners, so edges count as
    // inside. Each false point lies one unit beyond a different side.
    const Point points[] = {
        {{500, 500}, true},  {{700, 200}, true},   {{600, 350}, true},  {{499, 400}, false},
        {{701, 400}, false}, {{600, 501}, false}, {{600, 199}, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.y);
        EXPECT_EQ(rect.Contains(p.at), p.inside);
    }
}

TEST_F(UIElementTest, GroupsCombineDownTheTree) {
    GameObject& top = Object();
    CanvasGroup& outer = top.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    GameObject& middle = Object(&top);
    GameObject& leaf = Object(&middle);
    CanvasGroup& inner = leaf.AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;

    // Alphas multiply along the chain, 0.5 * 0.5, and the groupless middle object changes nothing.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(middle), 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));

    outer.interactable = false;
    outer.blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
    // With no group above it, an object defaults to blocking raycasts.
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(Object()));

    // A switched-off group has no say.
    outer.SetEnabled(false);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
}

TEST_F(UIElementTest, FillAmountIsClampedToTheUnitRange) {
    Image& image = Object().AddComponent<Image>();
    struct Fill {
        float given, kept;
    };
    // NaN fails every ordered comparison, so an ordinary clamp can let it through; here it must
    // become 0.
    const Fill fills[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.given);
        image.SetFillAmount(f.given);
        EXPECT_EQ(image.fillAmount, f.kept);
    }
}

}  // namespace
}  // namespace engine
