/*
 * Exercises adding, removing and invoking listeners on an event, above all while an invoke is
 * under way. Listeners register as an object with a member function, as a lambda removed by token,
 * or through a Connection that ends the registration when it is destroyed or overwritten. Most
 * tests have their listeners append to a vector and compare it with the calls expected, so order
 * and repeats count as well as presence.
 */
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
    // The sign tells the two functions apart and the hundreds tell the object: listener 1 hearing
    // 7 records 107 from On and -107 from Other.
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
    // Declared ahead of the lambdas, which capture them by reference and read them only when
    // called, after both have been assigned.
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
    // The first listener adds another 'n' listener on each invoke, but only the one added during
    // the first invoke is heard here.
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
    // The nested invoke runs both listeners (1, 11) before the outer one reaches its second (10).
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
    // Nobody removed the dead listener by hand; after the invoke the event counts only the live
    // one.
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, RemoveAllListenersRemovesEveryOne) {
    std::vector<int> calls;
    Listener a(&calls, 1), b(&calls, 2);
    engine::Event<int> e;
    e.AddListener(&a, &Listener::On);
    e.AddListener(&b, &Listener::On);
    e.AddListener([&](int v) { calls.push_back(300 + v); });
    e.AddListener([&](int v) { calls.push_back(400 + v); });
    e.RemoveAllListeners();
    EXPECT_EQ(e.ListenerCount(), 0u);
    e.Invoke(1);
    EXPECT_TRUE(calls.empty());

    // During an invoke: the listeners after the one that clears are not called, nor is one added
    // before the clear.
    e.AddListener([&](int v) {
        calls.push_back(v);
        e.AddListener([&](int) { calls.push_back(-1); });
        e.RemoveAllListeners();
    });
    e.AddListener(&a, &Listener::On);
    e.Invoke(5);
    // The first invoke records 5 and clears the list, so neither 105 nor -1 appears and this one
    // finds nobody to call.
    e.Invoke(6);
    EXPECT_EQ(calls, (std::vector<int>{5}));
}

// Listener 0 (it records what it hears as it is), listening for as long as it lives.
struct Subscriber : Listener {
    // A member is destroyed before its base class, so the registration ends while the Listener
    // part is still whole.
    engine::Connection connection;
    Subscriber(std::vector<int>* c, engine::Event<int>& e) : Listener(c, 0), connection(e.Connect<Listener>(this, &Listener::On)) {}
};

TEST(Event, AConnectionEndsItsListenerWithItsOwner) {
    std::vector<int> calls;
    engine::Event<int> e;
    auto owner = std::make_unique<Subscriber>(&calls, e);
    engine::Connection lambda = e.Connect([&](int v) { calls.push_back(-v); });
    e.Invoke(1);
    owner.reset();
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Invoke(2);
    // With id 0, On records the plain value: 1 and -1 come from the first invoke, then -2 from the
    // lambda alone.
    EXPECT_EQ(calls, (std::vector<int>{1, -1, -2}));

    // Moving hands the registration over; the moved-from connection removes nothing.
    engine::Connection moved = std::move(lambda);
    EXPECT_FALSE(lambda.connected());
    lambda.Disconnect();
    EXPECT_EQ(e.ListenerCount(), 1u);
    // Overwriting a live connection ends the registration it held.
    moved = engine::Connection();
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, AConnectionMayOutliveItsEventOrEndDuringAnInvoke) {
    std::vector<int> calls;
    engine::Connection outlives;
    {
        engine::Event<int> e;
        outlives = e.Connect([&](int v) { calls.push_back(v); });
        EXPECT_TRUE(outlives.connected());
    }
    EXPECT_FALSE(outlives.connected());
    outlives.Disconnect();  // the event is gone: nothing to do, nothing touched

    engine::Event<int> e;
    // Declared before first, whose lambda captures it by reference. It is disconnected before its
    // turn, so -7 is not recorded.
    engine::Connection second;
    engine::Connection first = e.Connect([&](int v) {
        calls.push_back(v);
        second.Disconnect();
    });
    second = e.Connect([&](int v) { calls.push_back(-v); });
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<int>{7}));
}

}  // namespace
