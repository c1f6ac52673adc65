/*
 * Reads one optional string from a small JSON settings file and turns every failure into an empty
 * result. An absent folder, file or member is silent, while a file that is there but unusable goes
 * through one lambda that logs the reason.
 */
#include "platform/analytics_desktop/AnalyticsSetting.hpp"

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/files/BoundedFile.hpp"
#include "platform/files/JsonDocument.hpp"

namespace Platform::AnalyticsDesktop {

std::string collectorUrlFromContent(const std::filesystem::path& contentDir) {
  if (contentDir.empty()) return {};
  const std::filesystem::path file = contentDir / kAnalyticsSettingFile;
  auto refuse = [&](const std::string& why) {
    Log::error(printable(file.string()) + ": " + why + "; no analytics collector is set");
    return std::string();
  };
  std::string bytes, error;
  const FileReadStatus read = readBoundedFile(file, FileKind::Setting, bytes, error);
  if (read == FileReadStatus::Missing) return {};
  // The same error string carries the reason from whichever step failed, the read here or the
  // parse below.
  if (read != FileReadStatus::Read) return refuse(error);
  nlohmann::json j;
  if (!parseJsonDocument(bytes, j, error)) return refuse(error);
  if (!j.is_object()) return refuse("not a JSON object");
  auto it = j.find("collectorUrl");
  if (it == j.end()) return {};
  if (!it->is_string()) return refuse("\"collectorUrl\" is not text");
  return it->get<std::string>();
}

}  // namespace Platform::AnalyticsDesktop
