// Event<Args...>: the multicast event every notification between components
// uses. It is a member of its owner (or a static member for class-wide events).
//
// Rules:
//  - subscribers are called in the order they subscribed;
//  - subscribe(obj, &Class::Handler) is identified by (object, member function)
//    and unsubscribe(obj, &Class::Handler) removes that subscription; a callable
//    subscribes with a token instead;
//  - a raise calls the subscriber list as it was when the raise began: one
//    removed during the raise is still called in it, one added is called from
//    the next raise; raises may nest; raising with no subscribers does nothing;
//  - a subscriber that is a runtime Object and has been destroyed is skipped;
//  - a raise allocates nothing: the list is copied when it changes, never when
//    it is raised; an event whose only subscriber is a member function keeps
//    it inside itself, so subscribing and unsubscribing it allocate nothing;
//  - copying an owner does not copy its subscribers: a copied event starts empty;
//  - subscribing the same (object, member) twice makes two subscriptions: the
//    handler runs twice per raise, and each unsubscribe(obj, member) removes
//    one of them, the earliest first.
//
// A component that subscribes in its creation hook keeps the Connection that
// connect() returns (in a Connections list) instead of mirroring the list with
// unsubscribe calls in its destroy hook: the subscription ends when the
// connection is reset or destroyed with its component, and a copied connection
// is empty, so a copy made from a template subscribes to nothing. Raise order
// and snapshot rules are the same for both ways of subscribing.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.hpp"

namespace Platform {

// A subscription owned by its subscriber. It unsubscribes when reset, moved
// over or destroyed; if the event went first, it does nothing.
class Connection {
 public:
  Connection() = default;
  // A copy of a component subscribes to nothing by itself.
  Connection(const Connection&) {}
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept { take(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ~Connection() { reset(); }

  // True while the subscription exists and its event is alive.
  bool connected() const { return token_ != 0 && !anchor_.expired(); }
  void reset() {
    if (token_ == 0) return;
    if (std::shared_ptr<void> alive = anchor_.lock()) drop_(event_, token_);
    anchor_.reset();
    token_ = 0;
  }

 private:
  template <class...>
  friend class Event;
  using Drop = void (*)(void* event, uint64_t token);
  Connection(std::weak_ptr<void> anchor, void* event, Drop drop, uint64_t token)
      : anchor_(std::move(anchor)), event_(event), drop_(drop), token_(token) {}
  void take(Connection& other) {
    anchor_ = std::move(other.anchor_);
    event_ = other.event_;
    drop_ = other.drop_;
    token_ = other.token_;
    other.token_ = 0;
  }

  std::weak_ptr<void> anchor_;  // expires with the event
  void* event_ = nullptr;
  Drop drop_ = nullptr;
  uint64_t token_ = 0;
};

// The connections of one subscriber, ended together (reset, or destruction
// of the component that holds them). Copies start empty.
class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) {}
  Connections& operator=(const Connections&) = delete;

  Connections& operator+=(Connection c) {
    list_.push_back(std::move(c));
    return *this;
  }
  // Ends every subscription, in reverse order of making.
  void reset() {
    while (!list_.empty()) list_.pop_back();
  }
  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Connection> list_;
};

class EventToken {
 public:
  EventToken() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const EventToken&) const = default;

 private:
  template <class...>
  friend class Event;
  explicit EventToken(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) = delete;

  template <class C, class M>
  void subscribe(C* subscriber, M member) {
    add(memberSlot(subscriber, member));
  }

  template <class C, class M>
  void unsubscribe(C* subscriber, M member) {
    unsigned char bytes[sizeof(Target::member)] = {};
    std::memcpy(bytes, &member, sizeof(M));
    removeFirst([&](const Target& s) {
      return s.object == subscriber && s.call == &callMember<C, M> &&
             std::memcmp(s.member, bytes, sizeof(bytes)) == 0;
    });
  }

  // Subscribes any callable; unsubscribe with the returned token.
  EventToken subscribe(std::function<void(Args...)> fn) {
    Slot s;
    s.function = std::move(fn);
    s.target.token = ++nextToken();
    uint64_t id = s.target.token;
    add(std::move(s));
    return EventToken(id);
  }

  void unsubscribe(EventToken token) {
    if (token) removeFirst([&](const Target& s) { return s.token == token.id_; });
  }

  // As subscribe(subscriber, member), owned by the returned Connection.
  template <class C, class M>
  [[nodiscard]] Connection connect(C* subscriber, M member) {
    Slot s = memberSlot(subscriber, member);
    s.target.token = ++nextToken();
    const uint64_t id = s.target.token;
    add(std::move(s));
    return makeConnection(id);
  }

  // As subscribe(fn), owned by the returned Connection.
  [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
    return makeConnection(subscribe(std::move(fn)).id_);
  }

  void raise(Args... args) const {
    if (one_.call) {
      const Target t = one_;  // the subscriber as the raise began
      if (!t.tracked || Object::alive(t.slot, t.generation)) t.call(t, args...);
      return;
    }
    if (!slots_) return;
    std::shared_ptr<const std::vector<Slot>> keep = slots_;  // the list as the raise began
    for (const Slot& s : *keep) {
      const Target& t = s.target;
      if (t.tracked && !Object::alive(t.slot, t.generation)) continue;
      if (t.call) {
        t.call(t, args...);
      } else {
        s.function(args...);
      }
    }
  }

  size_t subscriberCount() const { return one_.call ? 1 : slots_ ? slots_->size() : 0; }
  bool empty() const { return subscriberCount() == 0; }
  void clear() {
    one_ = Target{};
    slots_.reset();
  }

 private:
  Connection makeConnection(uint64_t token) {
    if (!anchor_) anchor_ = std::make_shared<char>(0);
    return Connection(anchor_, this, &dropToken, token);
  }
  static void dropToken(void* event, uint64_t token) {
    static_cast<Event*>(event)->unsubscribe(EventToken(token));
  }

  // Who a subscription calls: a member function of an object (call set), or,
  // in a Slot, a callable (call empty).
  struct Target {
    void* object = nullptr;
    void (*call)(const Target&, Args&...) = nullptr;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
    uint64_t token = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool tracked = false;
  };
  struct Slot {
    Target target;
    std::function<void(Args...)> function;
  };

  template <class C, class M>
  static void callMember(const Target& s, Args&... args) {
    M member;
    std::memcpy(&member, s.member, sizeof(M));
    (static_cast<C*>(s.object)->*member)(args...);
  }

  static uint64_t& nextToken() {
    static uint64_t n = 0;
    return n;
  }

  void add(Slot s) {
    if (!slots_ && !one_.call && s.target.call) {
      one_ = s.target;
      return;
    }
    auto next = slots_ ? std::make_shared<std::vector<Slot>>(*slots_)
                       : std::make_shared<std::vector<Slot>>();
    if (one_.call) {
      next->push_back(Slot{one_, {}});
      one_ = Target{};
    }
    next->push_back(std::move(s));
    slots_ = std::move(next);
  }

  template <class Match>
  void removeFirst(Match match) {
    if (one_.call) {
      if (match(one_)) one_ = Target{};
      return;
    }
    if (!slots_) return;
    for (size_t i = 0; i < slots_->size(); ++i) {
      if (!match((*slots_)[i].target)) continue;
      if (slots_->size() == 1) {
        slots_.reset();
        return;
      }
      auto next = std::make_shared<std::vector<Slot>>(*slots_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      slots_ = std::move(next);
      return;
    }
  }

  template <class C, class M>
  static Slot memberSlot(C* subscriber, M member) {
    static_assert(std::is_member_function_pointer_v<M>);
    Slot slot;
    Target& s = slot.target;
    s.object = subscriber;
    s.call = &callMember<C, M>;
    static_assert(sizeof(M) <= sizeof(s.member), "member function pointer too large");
    std::memcpy(s.member, &member, sizeof(M));
    if constexpr (std::is_base_of_v<Object, C>) {
      const Object* o = subscriber;
      s.slot = o->slot();
      s.generation = o->generation();
      s.tracked = true;
    }
    return slot;
  }

  // A lone member-function subscriber lives in the event itself: most events
  // have one (a seed's onDisable, with its cob; a cob has thousands of seeds),
  // and a list on the heap for it took two allocations to make, two to drop
  // and a read elsewhere in memory at each raise. With a second subscriber, or
  // a callable, both go to the list, in their order.
  Target one_;
  std::shared_ptr<const std::vector<Slot>> slots_;
  // Lets connections tell whether this event still exists; made on the first
  // connect, never copied.
  std::shared_ptr<char> anchor_;
};

}  // namespace Platform
