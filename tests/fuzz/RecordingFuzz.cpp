// The replay's recording reader on any bytes: it never crashes or throws, it
// refuses with one line naming a line number, and a recording it accepts is
// written and read back the same, and can be fed to the input service.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzCheck.hpp"
#include "game/tools/InputRecording.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Game::InputRecording recording;
  std::string error;
  if (!Game::InputRecording::read(in, recording, error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
  }
  std::ostringstream out;
  recording.write(out);
  std::istringstream back(out.str());
  Game::InputRecording again;
  FUZZ_CHECK(Game::InputRecording::read(back, again, error));
  FUZZ_CHECK(again.seed == recording.seed && again.frameTime == recording.frameTime &&
             again.contentHash == recording.contentHash && again.record == recording.record &&
             again.frames == recording.frames && again.events == recording.events);

  // Only a short recording is played: the feed, not the frame count, is
  // what outside text can reach.
  if (recording.events.size() > 64) return 0;
  Platform::Scene scene;
  Platform::HeadlessDriver driver(scene);
  for (const Game::RecordedEvent& e : recording.events) {
    Game::feedInput(driver.input(), e.feed);
    driver.step();
  }
  return 0;
}
