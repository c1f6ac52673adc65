/*
 * Copies an unreadable preference text to a sibling key, so that the caller may overwrite the
 * original, and logs what was wrong.
 */
#include "progress/SaveUtil.hpp"

#include "platform/Log.hpp"

namespace QUOSK::PlayerStats {

void SaveUtil::keepDamaged(std::string_view key, const std::string& text,
                           const Platform::JsonReadReport& report) {
  // "PlayerData" is set aside as "PlayerData.bad"; a later damaged text replaces the earlier copy.
  std::string aside = std::string(key) + ".bad";
  Platform::Preferences::setString(aside, text);
  std::string file = Platform::Preferences::store().filePath().string();
  Platform::Log::warning("preferences: \"" + std::string(key) + "\"" +
                         (file.empty() ? "" : " in " + file) + ": " + report.describe() +
                         "; kept the text under \"" + aside +
                         "\", what could not be read starts from its default");
}

}  // namespace QUOSK::PlayerStats
