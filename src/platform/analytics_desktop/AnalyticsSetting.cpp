#include "platform/analytics_desktop/AnalyticsSetting.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/Log.hpp"

namespace Platform::AnalyticsDesktop {

std::string collectorUrlFromContent(const std::filesystem::path& contentDir) {
  if (contentDir.empty()) return {};
  const std::filesystem::path file = contentDir / kAnalyticsSettingFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  auto refuse = [&](const std::string& why) {
    Log::error(file.string() + ": " + why + "; no analytics collector is set");
    return std::string();
  };
  if (j.is_discarded()) return refuse("not valid JSON");
  if (!j.is_object()) return refuse("not a JSON object");
  auto it = j.find("collectorUrl");
  if (it == j.end()) return {};
  if (!it->is_string()) return refuse("\"collectorUrl\" is not text");
  return it->get<std::string>();
}

}  // namespace Platform::AnalyticsDesktop
