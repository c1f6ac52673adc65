// The preference store's reading of its file, on any bytes: it never crashes
// or throws, and what it keeps is what a save writes back and a later run
// reads again in full.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.hpp"
#include "platform/prefs/PreferenceStore.hpp"

using Platform::PreferenceStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PreferenceStore::Values values;
  std::string problem = PreferenceStore::parseFileText(text, values);
  FUZZ_CHECK(!problem.empty() || !text.empty());

  // Written as a save writes it (strings the reader kept must be UTF-8: the
  // dump throws otherwise).
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& entry : values) {
    std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
  }
  std::string saved = doc.dump(2) + "\n";
  PreferenceStore::Values again;
  FUZZ_CHECK(PreferenceStore::parseFileText(saved, again).empty());
  FUZZ_CHECK(again == values);
  return 0;
}
