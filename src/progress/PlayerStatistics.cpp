/*
 * Holds the single in-process record and writes it through to the preferences. Accessors reach it
 * through state(), which loads it on the first use. Operations that change it compute the new
 * value in 64 bits, pass it to a private setter that assigns and saves, and only then raise an
 * event, so a subscriber already reads the new value.
 */
#include "progress/PlayerStatistics.hpp"

#include <limits>
#include <optional>
#include <string>

#include "platform/Log.hpp"
#include "progress/SaveUtil.hpp"

namespace QUOSK::PlayerStats {

namespace {

// Callers widen before adding, so the sum itself cannot overflow: 2147483647 + 1 arrives here as
// 2147483648 and leaves as 2147483647.
int saturated(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(v);
}

}  // namespace

struct PlayerStatistics::State {
  Platform::Event<int> keyUpdated;
  Platform::Event<int, Platform::Vector3> moneyUpdated;
  Data data;
};

std::optional<PlayerStatistics::State>& PlayerStatistics::slot() {
  static std::optional<State> loaded;
  return loaded;
}

PlayerStatistics::State& PlayerStatistics::state() {
  std::optional<State>& s = slot();
  if (s) return *s;
  // The slot is filled before loading because SaveData() below reads the record out of it.
  s.emplace();
  s->keyUpdated.subscribe([](int) {});
  s->moneyUpdated.subscribe([](int, Platform::Vector3) {});
  if (std::optional<Data> stored = SaveUtil::GetObjectValue<Data>(DataKey)) {
    s->data = *stored;
  } else {
    Platform::Log::info("NEW GAME STARTED");
    s->data = Data{};
  }
  // Stores the record at once: a new game gets its entry, and a damaged text is replaced by a
  // complete one after GetObjectValue has copied it aside.
  SaveData();
  return *s;
}

void PlayerStatistics::resetForTests() {
  // Destroys the events with the record, so references obtained earlier from KeyUpdated() or
  // MoneyUpdated() dangle.
  slot().reset();
}

Platform::Event<int>& PlayerStatistics::KeyUpdated() {
  return state().keyUpdated;
}
Platform::Event<int, Platform::Vector3>& PlayerStatistics::MoneyUpdated() {
  return state().moneyUpdated;
}

int PlayerStatistics::Level() {
  return state().data.level;
}
int PlayerStatistics::TotalStars() {
  return state().data.totalStars;
}
int PlayerStatistics::Money() {
  return state().data.money;
}
int PlayerStatistics::LastEarned() {
  return state().data.lastEarned;
}
int PlayerStatistics::Keys() {
  return state().data.keys;
}

void PlayerStatistics::SetLevel(int value) {
  state().data.level = value;
  SaveData();
}
void PlayerStatistics::SetTotalStars(int value) {
  state().data.totalStars = value;
  SaveData();
}
void PlayerStatistics::SetMoney(int value) {
  state().data.money = value;
  SaveData();
}
void PlayerStatistics::SetLastEarned(int value) {
  state().data.lastEarned = value;
  SaveData();
}
void PlayerStatistics::SetKeys(int value) {
  state().data.keys = value;
  SaveData();
}

void PlayerStatistics::SaveData() {
  // Dereferences the slot without loading it, so it must be filled already; each setter ensures
  // that by calling state() first.
  SaveUtil::SetObjectValue(DataKey, slot()->data);
}

void PlayerStatistics::UpLevel() {
  SetLevel(saturated(int64_t{Level()} + 1));
}

void PlayerStatistics::AddKey() {
  int64_t n = int64_t{Keys()} + 1;
  // With 3 keys n is 4, and the call ends with nothing saved and no event raised.
  if (n > 3) return;
  SetKeys(static_cast<int>(n));
  KeyUpdated().raise(Keys());
  Platform::Log::info("key++ = " + std::to_string(Keys()));
}

bool PlayerStatistics::RemoveKey() {
  int64_t n = int64_t{Keys()} - 1;
  if (n < 0) return false;
  SetKeys(static_cast<int>(n));
  KeyUpdated().raise(Keys());
  return true;
}

void PlayerStatistics::AddMoney(int collectedMoney, Platform::Vector3 pos) {
  SetMoney(saturated(int64_t{collectedMoney} + Money()));
  SetLastEarned(collectedMoney);
  MoneyUpdated().raise(collectedMoney, pos);
}

void PlayerStatistics::RemoveMoney(int _money) {
  SetMoney(saturated(int64_t{Money()} - _money));
  // With 30 in hand and 50 to remove, the line above stores -20 and this one brings it to 0; the
  // event still carries -50, the amount asked for.
  SetMoney(Money() < 0 ? 0 : Money());
  // Negated in 64 bits because the lowest int has no positive counterpart in 32.
  MoneyUpdated().raise(saturated(-int64_t{_money}), Platform::Vector3(0.0f));
}

void PlayerStatistics::AddStars(int count) {
  SetTotalStars(saturated(int64_t{count} + TotalStars()));
}

void PlayerStatistics::ResetStars() {
  SetTotalStars(0);
}

}  // namespace QUOSK::PlayerStats
