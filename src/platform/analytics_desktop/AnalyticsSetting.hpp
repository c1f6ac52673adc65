// The analytics collector as content sets it: "analytics.json" in the content
// folder, {"collectorUrl": "https://..."}. main() reads it when the command
// line names no collector (--analytics-url wins). A missing file or member
// means no collector; a file that is not such a JSON object writes one error
// line naming the file and what is wrong, and also means none.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform::AnalyticsDesktop {

inline constexpr std::string_view kAnalyticsSettingFile = "analytics.json";

// The collector URL the content folder sets, or empty.
std::string collectorUrlFromContent(const std::filesystem::path& contentDir);

}  // namespace Platform::AnalyticsDesktop
