// The player's progress for the whole process: levels passed, and stars,
// money, the last money earned and keys. The level controller reads Level()
// and calls UpLevel(); the start-level button shows Level() + 1.
//
// The record is loaded from the preference store ("PlayerData") on the first
// use of any member, and the whole record is written back to the store after
// every change; the host's end-of-frame save makes it durable. How a damaged
// stored text is read is in SaveUtil.hpp: the record always loads, each
// member that is a valid 32-bit integer is kept and the rest start at 0.
//
// Arithmetic saturates at the 32-bit limits instead of wrapping: money or
// stars that overflowed would turn a rich player into a debtor, and the level
// counter must only grow.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/prefs/JsonRecord.hpp"

namespace QUOSK::PlayerStats {

class PlayerStatistics {
 public:
  // The persisted record; its JSON text has these members in this order.
  struct Data {
    int32_t level = 0;  // levels passed; the level shown is this plus 1
    int32_t totalStars = 0;
    int32_t money = 0;  // never left negative by RemoveMoney
    int32_t lastEarned = 0;
    int32_t keys = 0;  // 0 to 3 through AddKey and RemoveKey

    static constexpr auto members() {
      using Platform::JsonMember;
      return std::tuple{
          JsonMember{"level", &Data::level}, JsonMember{"totalStars", &Data::totalStars},
          JsonMember{"money", &Data::money}, JsonMember{"lastEarned", &Data::lastEarned},
          JsonMember{"keys", &Data::keys}};
    }
    bool operator==(const Data&) const = default;
  };

  static constexpr std::string_view DataKey = "PlayerData";

  // Raised after the key count changed, with the new count.
  static Platform::Event<int>& KeyUpdated();
  // Raised after money was added or removed, with the signed change and a
  // world position.
  static Platform::Event<int, Platform::Vector3>& MoneyUpdated();

  static int Level();
  static int TotalStars();
  static int Money();
  static int LastEarned();
  static int Keys();

  static void UpLevel();
  // Adds a key unless there would be more than 3.
  static void AddKey();
  // Removes a key if there is one; true when it did.
  static bool RemoveKey();
  static void AddMoney(int collectedMoney, Platform::Vector3 pos);
  // Subtracts money, not below 0.
  static void RemoveMoney(int _money);
  static void AddStars(int count);
  static void ResetStars();

  // For tests only: forgets the loaded record and every subscriber of the
  // events, so that the next use loads from the store again, as a new process
  // would. The game never calls it.
  static void resetForTests();

 private:
  struct State;
  // The record and events once loaded; state() loads them on first use.
  static std::optional<State>& slot();
  static State& state();

  static void SetLevel(int value);
  static void SetTotalStars(int value);
  static void SetMoney(int value);
  static void SetLastEarned(int value);
  static void SetKeys(int value);
  static void SaveData();
};

}  // namespace QUOSK::PlayerStats
