// The vibration console's waveform field on any typed text: it never crashes,
// every comma starts a slot, every slot is a number or an error with its own
// console line, and the count of errors is the count of those lines.
#include <cstdint>
#include <string>

#include "feedback/VibratorController.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/TextLabel.hpp"

using QUOSK::Vibrator::VibratorController;

namespace {

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  Platform::Scene scene;
  Platform::GameObject* o = scene.createObject("console");
  auto* c = o->addComponent<VibratorController>();
  c->console = o->addComponent<Platform::TextLabel>();
  c->TimingsEditHandler(typed);

  FUZZ_CHECK(c->timings().has_value());
  FUZZ_CHECK(c->timings()->size() == count(typed, ",") + 1);
  FUZZ_CHECK(c->parseErrors() >= 0);
  // A typed piece may hold the error text itself, so the console has at
  // least one line per error.
  FUZZ_CHECK(count(c->console->text(), "\n[ERROR] Can't parse ") >=
             static_cast<size_t>(c->parseErrors()));
  c->TestWaveForm();
  return 0;
}
