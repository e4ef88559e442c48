/*
 * Checks a panel's fade: start state, timing in frames, turning back, immediate changes, and a
 * group driving several panels. The fixture boots an engine with an empty scene, builds panels
 * whose events feed two shared counters, and moves time on in frames of 1/60 s. Visibility and
 * raycast blocking have to change within the Show or Hide call itself, while alpha, scale and the
 * events of a running fade follow as frames are stepped. The frame counts rest on the panel's
 * default durations, so changing those defaults moves the expectations too.
 */
#include "engine/ui/AnimatedPanel.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/AnimatedPanelGroup.h"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

class AnimatedPanelTest : public testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(0, "test", [](Scene&) {});
        engine.Boot();
    }

    // A panel with the default durations: 15 frames to show, 12 to hide at 60 Hz.
    AnimatedPanel& MakePanel(bool startVisible = false, Vector3 scale = {1, 1, 1}) {
        AnimatedPanel* made = nullptr;
        engine.Build("panel", [&](GameObject& o) {
            o.transform().SetLocalScale(scale);
            made = &o.AddComponent<AnimatedPanel>();
            // Has to be set inside the callback: Build wakes the components once it has returned,
            // and the panel takes its start state on waking.
            made->startVisible = startVisible;
        });
        AnimatedPanel& panel = *made;
        panel.OnShown.AddListener([this] { ++shown; });
        panel.OnHidden.AddListener([this] { ++hidden; });
        return panel;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    // MakePanel adds no CanvasGroup, so this dereference relies on the panel having put one on its
    // own object while waking.
    static const CanvasGroup& Group(const AnimatedPanel& panel) { return *panel.gameObject().GetComponent<CanvasGroup>(); }

    Engine engine;
    // Shared by all panels of a test: two panels shown together count 2.
    int shown = 0;
    int hidden = 0;
};

TEST_F(AnimatedPanelTest, StartsInItsDesignedStateWithoutEvents) {
    AnimatedPanel& closed = MakePanel(false, {2, 2, 1});
    EXPECT_FALSE(closed.visible());
    EXPECT_EQ(Group(closed).alpha, 0);
    EXPECT_FALSE(Group(closed).blocksRaycasts);
    EXPECT_FALSE(Group(closed).interactable);
    // A hidden panel stands at 0.9 of its designed x and y scale with z untouched: 2 becomes 1.8,
    // 1 stays 1.
    EXPECT_TRUE(ApproxEqual(closed.transform().localScale(), {1.8f, 1.8f, 1}));

    AnimatedPanel& open = MakePanel(true);
    EXPECT_TRUE(open.visible());
    EXPECT_EQ(Group(open).alpha, 1);
    EXPECT_TRUE(Group(open).blocksRaycasts);
    Steps(30);
    EXPECT_EQ(shown + hidden, 0);
}

// Opens the panel from its Awake, which runs before the panel's own when built first.
class ShowFromAwake : public Component {
public:
    Ref<AnimatedPanel> panel;

protected:
    void Awake() override { panel->Show(); }
};

TEST_F(AnimatedPanelTest, ShowBeforeThePanelWakesWinsOverTheStartState) {
    AnimatedPanel* panel = nullptr;
    engine.Build("screen", [&](GameObject& o) {
        ShowFromAwake& opener = o.AddComponent<ShowFromAwake>();
        panel = &o.AddComponent<AnimatedPanel>();
        opener.panel = panel;
    });
    // No frame has been stepped yet, so full alpha here means that a Show before waking skips the
    // fade and lands in the end state.
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(Group(*panel).alpha, 1);
    EXPECT_TRUE(Group(*panel).blocksRaycasts);
}

TEST_F(AnimatedPanelTest, UsesTheCanvasGroupAlreadyOnItsObject) {
    CanvasGroup* existing = nullptr;
    engine.Build("panel", [&](GameObject& o) {
        existing = &o.AddComponent<CanvasGroup>();
        o.AddComponent<AnimatedPanel>();
    });
    int groups = 0;
    for (const auto& c : existing->gameObject().components()) groups += dynamic_cast<CanvasGroup*>(c.get()) ? 1 : 0;
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(existing->alpha, 0);
}

TEST_F(AnimatedPanelTest, ShowFlipsTheFlagAtOnceAndFadesInOverItsDuration) {
    AnimatedPanel& panel = MakePanel(false, {2, 2, 1});
    panel.Show();
    EXPECT_TRUE(panel.visible());
    EXPECT_TRUE(Group(panel).blocksRaycasts);
    EXPECT_EQ(Group(panel).alpha, 0);

    // 14 of 15 frames are 93 % of the show time, hence an alpha between 0.9 and 1 and no event
    // yet.
    Steps(14);
    EXPECT_GT(Group(panel).alpha, 0.9f);
    EXPECT_LT(Group(panel).alpha, 1);
    EXPECT_EQ(shown, 0);
    Steps(1);
    EXPECT_EQ(Group(panel).alpha, 1);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(shown, 1);

    panel.Hide();
    EXPECT_FALSE(panel.visible());
    EXPECT_FALSE(Group(panel).blocksRaycasts);
    EXPECT_FALSE(Group(panel).interactable);
    Steps(11);
    EXPECT_GT(Group(panel).alpha, 0);
    EXPECT_EQ(hidden, 0);
    Steps(1);
    EXPECT_EQ(Group(panel).alpha, 0);
    EXPECT_EQ(hidden, 1);
    Steps(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AnimatedPanelTest, FadeRunsOnScaledTime) {
    AnimatedPanel& panel = MakePanel();
    // With scaled time standing still, 30 frames move nothing. At double speed 7 frames would give
    // 14 frames' worth, one short of the 15 needed, so 8 are stepped.
    engine.clock().SetTimeScale(0);
    panel.Show();
    Steps(30);
    EXPECT_EQ(Group(panel).alpha, 0);
    engine.clock().SetTimeScale(2);
    Steps(8);  // 16 frames' worth
    EXPECT_EQ(Group(panel).alpha, 1);
    EXPECT_EQ(shown, 1);
}

// Shows the panel from its Update, once; built before the panel so it runs first in the frame.
class ShowFromUpdate : public Component {
public:
    Ref<AnimatedPanel> panel;

protected:
    void Update() override {
        // Show flips visible() at once, so testing it keeps later frames from calling Show again.
        if (AnimatedPanel* p = panel.get(); p && !p->visible()) p->Show();
    }
};

TEST_F(AnimatedPanelTest, ShowFromAnEarlierHookOfTheFrameStillTakesTheWholeDuration) {
    // Creation order matters: the trigger comes first, so its Update calls Show ahead of the
    // panel's own in that frame. The fade then ends after 16 steps, the frame of the call plus 15.
    ShowFromUpdate& trigger = engine.activeScene().CreateObject("trigger").AddComponent<ShowFromUpdate>();
    AnimatedPanel& panel = MakePanel();
    trigger.panel = &panel;
    Steps(1);  // the frame of the call does not count
    ASSERT_TRUE(panel.visible());
    EXPECT_EQ(Group(panel).alpha, 0);
    Steps(14);
    EXPECT_LT(Group(panel).alpha, 1);
    Steps(1);
    EXPECT_EQ(Group(panel).alpha, 1);
}

TEST_F(AnimatedPanelTest, ImmediateChangesLandAtOnceAndRaiseTheirEvent) {
    AnimatedPanel& panel = MakePanel(false, {2, 2, 1});
    // No frame passes before the expectations, so alpha, scale and event must all come from the
    // call itself.
    panel.Show(true);
    EXPECT_EQ(Group(panel).alpha, 1);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(shown, 1);
    panel.SetVisibility(false, true);
    EXPECT_EQ(Group(panel).alpha, 0);
    EXPECT_EQ(hidden, 1);
    Steps(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AnimatedPanelTest, HideDuringShowTurnsBackFromWhereItStands) {
    AnimatedPanel& panel = MakePanel();
    panel.Show();
    Steps(6);  // 0.1 s of 0.25: 40 % shown
    EXPECT_NEAR(panel.shownAmount(), 0.4f, 1e-4f);
    // The amount shown must not jump as the direction turns. From 0.4 each hide frame takes off
    // 1/12: after 4 frames about 0.067 is left, after 5 nothing. The show did not reach its end,
    // so only the hidden event is due.
    panel.Hide();
    EXPECT_FALSE(panel.visible());
    EXPECT_NEAR(panel.shownAmount(), 0.4f, 1e-4f);
    // 40 % of the 0.2 s hide is 0.08 s: under 5 frames.
    Steps(4);
    EXPECT_GT(Group(panel).alpha, 0);
    EXPECT_LT(Group(panel).alpha, 0.4f);
    Steps(1);
    EXPECT_EQ(Group(panel).alpha, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AnimatedPanelTest, InactivePanelChangesAtOnce) {
    AnimatedPanel& panel = MakePanel();
    panel.gameObject().SetActive(false);
    panel.Show();
    EXPECT_EQ(Group(panel).alpha, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(AnimatedPanelTest, SwitchedOffMidFadeLandsInItsEndState) {
    AnimatedPanel& panel = MakePanel();
    panel.Show();
    Steps(3);
    panel.gameObject().SetActive(false);
    EXPECT_EQ(Group(panel).alpha, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(AnimatedPanelTest, GroupDrivesEveryPanelAndSkipsDestroyedOnes) {
    AnimatedPanel& a = MakePanel();
    AnimatedPanel& b = MakePanel();
    AnimatedPanel& gone = MakePanel();
    AnimatedPanelGroup* group = nullptr;
    engine.Build("group", [&](GameObject& o) {
        group = &o.AddComponent<AnimatedPanelGroup>();
        // The panel to be destroyed sits between the other two, so the group has to pass over a
        // dead entry and still reach the last one.
        group->panels = {&a, &gone, &b};
    });
    engine.Destroy(gone.gameObject());
    Steps(1);

    group->Show();
    EXPECT_TRUE(group->visible());
    EXPECT_TRUE(a.visible());
    EXPECT_TRUE(b.visible());
    Steps(15);
    EXPECT_EQ(shown, 2);
    group->SetVisibility(false, true);
    EXPECT_FALSE(group->visible());
    EXPECT_FALSE(a.visible());
    EXPECT_FALSE(b.visible());
    EXPECT_EQ(hidden, 2);
}

}  // namespace
}  // namespace engine
