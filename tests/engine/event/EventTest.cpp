#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/event/Event.h"

namespace {

struct Listener : engine::Object {
    std::vector<int>* calls;
    int id;
    Listener(std::vector<int>* c, int i) : calls(c), id(i) {}
    void On(int v) { calls->push_back(id * 100 + v); }
    void Other(int v) { calls->push_back(-(id * 100 + v)); }
};

TEST(Event, MemberListenersAreIdentifiedByObjectAndFunction) {
    std::vector<int> calls;
    Listener a(&calls, 1), b(&calls, 2);
    engine::Event<int> e;
    e.AddListener(&a, &Listener::On);
    e.AddListener(&a, &Listener::Other);
    e.AddListener(&b, &Listener::On);
    EXPECT_TRUE(e.RemoveListener(&a, &Listener::On));
    EXPECT_FALSE(e.RemoveListener(&b, &Listener::Other));  // never added
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<int>{-107, 207}));
}

TEST(Event, TwiceAddedIsCalledTwiceAndOneRemoveTakesOneAway) {
    std::vector<int> calls;
    Listener a(&calls, 1);
    engine::Event<int> e;
    e.AddListener(&a, &Listener::On);
    e.AddListener(&a, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(calls.size(), 2u);
    e.RemoveListener(&a, &Listener::On);
    calls.clear();
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{101}));
}

TEST(Event, TokensRemoveLambdas) {
    engine::Event<> e;
    int n = 0;
    auto t1 = e.AddListener([&] { n += 1; });
    e.AddListener([&] { n += 10; });
    EXPECT_TRUE(e.RemoveListener(t1));
    EXPECT_FALSE(e.RemoveListener(t1));
    e.Invoke();
    EXPECT_EQ(n, 10);
}

TEST(Event, ChangesDuringAnInvokeFollowTheDocumentedRules) {
    // A listener added during an invoke waits for the next one; one removed before its turn is not
    // called; a listener may remove itself.
    engine::Event<> e;
    std::vector<char> calls;
    engine::ListenerToken self, victim;
    e.AddListener([&] {
        calls.push_back('a');
        e.AddListener([&] { calls.push_back('n'); });
        e.RemoveListener(victim);
    });
    self = e.AddListener([&] {
        calls.push_back('s');
        e.RemoveListener(self);
    });
    victim = e.AddListener([&] { calls.push_back('v'); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 's'}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'n'}));
}

TEST(Event, NestedInvokeSeesTheSameListeners) {
    engine::Event<int> e;
    std::vector<int> calls;
    e.AddListener([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) e.Invoke(1);
    });
    e.AddListener([&](int depth) { calls.push_back(10 + depth); });
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

TEST(Event, ListenerOfADestroyedObjectIsSkipped) {
    std::vector<int> calls;
    auto gone = std::make_unique<Listener>(&calls, 1);
    Listener kept(&calls, 2);
    engine::Event<int> e;
    e.AddListener(gone.get(), &Listener::On);
    e.AddListener(&kept, &Listener::On);
    gone.reset();
    e.Invoke(5);
    EXPECT_EQ(calls, (std::vector<int>{205}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

}  // namespace
