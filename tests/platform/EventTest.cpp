/*
 * Pins down how an event treats its subscribers, above all when the list changes while a raise is
 * walking it. Listeners append their name and the raised value to a shared log, so one comparison
 * checks who was called, in what order and by which raise. The mutation tests raise twice: the
 * first raise must follow the list as it stood at its start, the second must show the change. The
 * remaining tests cover what ends a subscription: a matching unsubscribe, a token, a connection's
 * end, or the destruction of the component or the event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.hpp"
#include "platform/Scene.hpp"

using namespace Platform;

namespace {

// Logs each call before running its hook, so whatever the hook causes, such as a nested raise,
// appears after the listener's own entry. An empty hook is skipped.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  std::function<void()> onCall;
  void Handler(int v) {
    log->push_back(name + std::to_string(v));
    if (onCall) onCall();
  }
  void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

// Each row: a mutation that the first subscriber makes during the first raise,
// and what the first and the second raise must call.
struct MutationCase {
  const char* name;
  std::function<void(Event<int>&, Listener&, Listener&, Listener&)> mutate;
  std::vector<std::string> firstRaise;
  std::vector<std::string> secondRaise;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// row by name instead of dumping its bytes.
void PrintTo(const MutationCase& c, std::ostream* os) {
  *os << c.name;
}

class EventMutations : public ::testing::TestWithParam<MutationCase> {};

TEST_P(EventMutations, DuringARaiseTheListAsItBeganIsCalled) {
  const MutationCase& c = GetParam();
  std::vector<std::string> log;
  Event<int> ev;
  Listener a{&log, "a", {}}, b{&log, "b", {}}, extra{&log, "x", {}};
  // The hook acts on its first call only. Without this, the nested raise would call the first
  // listener again and recurse without end, and the second raise would repeat the mutation it is
  // meant to observe.
  bool once = true;
  a.onCall = [&] {
    if (once) {
      once = false;
      c.mutate(ev, a, b, extra);
    }
  };
  // The mutating listener has to come first: the other one's entry in the first raise then proves
  // that it was called after the list had changed.
  ev.subscribe(&a, &Listener::Handler);
  ev.subscribe(&b, &Listener::Handler);
  ev.raise(1);
  EXPECT_EQ(log, c.firstRaise);
  log.clear();
  ev.raise(2);
  EXPECT_EQ(log, c.secondRaise);
}

// In the nested row, raise(9) runs to its end inside the first listener's call, so a9 and b9 are
// logged before the outer raise goes on to b1. The closing lambda names each instance after its
// row, so row names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, EventMutations,
    ::testing::Values(
        MutationCase{"RemoveSelf",
                     [](Event<int>& e, Listener& a, Listener&, Listener&) {
                       e.unsubscribe(&a, &Listener::Handler);
                     },
                     {"a1", "b1"},
                     {"b2"}},
        MutationCase{"RemoveOneNotYetCalled",
                     [](Event<int>& e, Listener&, Listener& b, Listener&) {
                       e.unsubscribe(&b, &Listener::Handler);
                     },
                     {"a1", "b1"},
                     {"a2"}},
        MutationCase{"Add",
                     [](Event<int>& e, Listener&, Listener&, Listener& x) {
                       e.subscribe(&x, &Listener::Handler);
                     },
                     {"a1", "b1"},
                     {"a2", "b2", "x2"}},
        MutationCase{"NestedRaise",
                     [](Event<int>& e, Listener&, Listener&, Listener&) { e.raise(9); },
                     {"a1", "a9", "b9", "b1"},
                     {"a2", "b2"}},
        MutationCase{"ClearAll",
                     [](Event<int>& e, Listener&, Listener&, Listener&) { e.clear(); },
                     {"a1", "b1"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same mutations with the first subscriber alone, which the event keeps
// inside itself until a second one comes.
TEST(Event, ALoneSubscriberIsCalledAsItWasWhenTheRaiseBegan) {
  struct Row {
    const char* name;
    std::function<void(Event<int>&, Listener&, Listener&)> mutate;
    std::vector<std::string> firstRaise, secondRaise;
  };
  // The callable row expects the same calls as the row that adds a member function: either kind of
  // second subscriber must wait for the next raise.
  const std::vector<Row> rows = {
      {"RemoveSelf",
       [](Event<int>& e, Listener& a, Listener&) { e.unsubscribe(&a, &Listener::Handler); },
       {"a1"},
       {}},
      {"Add",
       [](Event<int>& e, Listener&, Listener& x) { e.subscribe(&x, &Listener::Handler); },
       {"a1"},
       {"a2", "x2"}},
      {"AddACallable",
       [](Event<int>& e, Listener&, Listener& x) { e.subscribe([&x](int v) { x.Handler(v); }); },
       {"a1"},
       {"a2", "x2"}},
      {"NestedRaise",
       [](Event<int>& e, Listener&, Listener&) { e.raise(9); },
       {"a1", "a9"},
       {"a2"}},
      {"ClearAll", [](Event<int>& e, Listener&, Listener&) { e.clear(); }, {"a1"}, {}},
  };
  // Each row gets a fresh event, log and listeners, so no subscription carries over into the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> log;
    Event<int> ev;
    Listener a{&log, "a", {}}, extra{&log, "x", {}};
    bool once = true;
    a.onCall = [&] {
      if (once) {
        once = false;
        row.mutate(ev, a, extra);
      }
    };
    ev.subscribe(&a, &Listener::Handler);
    EXPECT_EQ(ev.subscriberCount(), 1u);
    ev.raise(1);
    EXPECT_EQ(log, row.firstRaise);
    log.clear();
    ev.raise(2);
    EXPECT_EQ(log, row.secondRaise);
  }
}

// A second subscriber takes the lone one's place in the list ahead of it, and
// the first one leaving leaves the second alone and still called.
TEST(Event, ASecondSubscriberComesAfterTheLoneOneAndOutlivesIt) {
  std::vector<std::string> log;
  Event<int> ev;
  Listener a{&log, "a", {}}, b{&log, "b", {}};
  ev.subscribe(&a, &Listener::Handler);
  Connection second = ev.connect(&b, &Listener::Handler);
  ev.raise(1);
  ev.unsubscribe(&a, &Listener::Handler);
  ev.raise(2);
  // Ending the connection leaves the event with no subscribers, so raise(3) logs nothing. The
  // subscription after it shows that an event emptied this way can be used again.
  second.reset();
  ev.raise(3);
  ev.subscribe(&a, &Listener::Other);
  ev.raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "aother4"}));
}

TEST(Event, IdentityIsObjectAndMemberFunction) {
  std::vector<std::string> log;
  Event<int> ev;
  Listener a{&log, "a", {}};
  ev.subscribe(&a, &Listener::Handler);
  ev.subscribe(&a, &Listener::Other);
  ev.unsubscribe(&a, &Listener::Handler);  // only this pair goes
  ev.raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"aother1"}));
  ev.unsubscribe(&a, &Listener::Handler);  // not subscribed: nothing happens
  EXPECT_EQ(ev.subscriberCount(), 1u);
}

TEST(Event, TokensAndNoSubscribers) {
  Event<> ev;
  ev.raise();  // nothing subscribed: nothing happens
  int calls = 0;
  // A lambda has no object and member function to be matched by, so the token returned here is
  // what removes it.
  EventToken t = ev.subscribe([&] { ++calls; });
  ev.raise();
  ev.unsubscribe(t);
  ev.raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ev.empty());
}

TEST(Event, DestroyedComponentSubscriberIsSkipped) {
  Scene scene;
  struct Sub : Component {
    // Points at a counter outside the component, so the count can still be read once the component
    // has been freed.
    int* calls;
    void Handler() { ++*calls; }
  };
  int calls = 0;
  Event<> ev;
  GameObject* o = scene.createObject("o");
  auto* s = o->addComponent<Sub>();
  s->calls = &calls;
  ev.subscribe(s, &Sub::Handler);
  // Destruction is only requested here and carried out by the tick below, which is why the raise
  // in between still reaches the handler.
  destroy(o);
  ev.raise();  // still intact until the frame ends
  EXPECT_EQ(calls, 1);
  scene.tick(0.02f);
  ev.raise();  // freed without unsubscribing: skipped, no crash
  EXPECT_EQ(calls, 1);
}

TEST(Event, CopiedOwnerStartsWithoutSubscribers) {
  Event<int> ev;
  ev.subscribe([](int) {});
  // Subscribers stay with the event they were added to: the copy starts with none and the source
  // keeps its one.
  Event<int> copy(ev);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(ev.subscriberCount(), 1u);
}

}  // namespace

namespace {

struct Counter {
  int calls = 0;
  void Handler(int) { ++calls; }
};

}  // namespace

TEST(EventConnection, EndsWhenResetOrDestroyedAndSurvivesItsEvent) {
  Event<int> ev;
  Counter c;
  {
    // The connection ends with this block and takes its subscription along, so raise(2) finds
    // nobody and the count stays at 1.
    Connection kept = ev.connect(&c, &Counter::Handler);
    EXPECT_TRUE(kept.connected());
    ev.raise(1);
  }
  ev.raise(2);
  EXPECT_EQ(c.calls, 1);

  Connections list;
  // The temporary connection hands its subscription over to the list; if it kept it, the
  // subscription would end with this statement. raise(3) then adds 1 and 10 to the earlier 1,
  // giving 12.
  list += ev.connect(&c, &Counter::Handler);
  list += ev.connect([&](int) { c.calls += 10; });
  ev.raise(3);
  EXPECT_EQ(c.calls, 12);
  // Ends both subscriptions at once, the member function's and the lambda's.
  list.reset();
  ev.raise(4);
  EXPECT_EQ(c.calls, 12);
  EXPECT_TRUE(ev.empty());

  // The event goes first: the connection's own end is then a no-op.
  auto shortLived = std::make_unique<Event<int>>();
  Connection outlives = shortLived->connect(&c, &Counter::Handler);
  shortLived.reset();
  EXPECT_FALSE(outlives.connected());
  outlives.reset();
}

TEST(EventConnection, ACopyIsEmptyAndAMoveKeepsTheSubscription) {
  Event<int> ev;
  Counter c;
  Connections original;
  original += ev.connect(&c, &Counter::Handler);
  // The copied list holds no connections, so the subscription still has a single owner and is not
  // ended twice.
  Connections copy(original);
  EXPECT_TRUE(copy.empty());
  Connection moved = ev.connect(&c, &Counter::Handler);
  Connection target = std::move(moved);
  // Reading the moved-from connection is intended: it must have let go, or its end would cut off
  // the subscription that the target now holds.
  EXPECT_FALSE(moved.connected());
  ev.raise(1);
  // One call comes through the original list and one through the move's target; a subscription
  // duplicated by the copy or the move would make it more.
  EXPECT_EQ(c.calls, 2);
}

TEST(EventConnection, SubscribingTwiceCallsTwiceAndEachUnsubscribeRemovesOne) {
  Event<int> ev;
  Counter c;
  ev.subscribe(&c, &Counter::Handler);
  ev.subscribe(&c, &Counter::Handler);
  ev.raise(1);
  EXPECT_EQ(c.calls, 2);
  // Takes away one of the two equal subscriptions, so raise(2) adds a single call and the count
  // goes from 2 to 3.
  ev.unsubscribe(&c, &Counter::Handler);
  ev.raise(2);
  EXPECT_EQ(c.calls, 3);
  ev.unsubscribe(&c, &Counter::Handler);
  ev.raise(3);
  EXPECT_EQ(c.calls, 3);
}
