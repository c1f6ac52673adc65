// A recorded run: what a replay needs to play a run again frame for frame,
// as diffable text. The corn executable writes it with --record and plays it
// with --replay; the tests replay recordings kept in the repo.
//
//   corn-recording 1
//   seed 7
//   frame-time 0.0166666675
//   content-hash 3f2a9c0d11b2e4f5
//   record {"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0}
//   frames 5400
//   12 down -1 270 480
//   40 up -1 270 480
//
// Each event line is: the frame it was fed before (1 = the first frame), the
// kind (down, move, up, cancel, release-all), the pointer id (a finger id, or
// -1 for the left mouse button) and the position in screen pixels. Floats are
// written with 9 significant digits, so a float reads back bit for bit.
// `frames` is how many frames the recorded run ran; the record is the
// player's saved record as the run found it (empty for none).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Time.hpp"
#include "platform/input/Input.hpp"

namespace Game {

struct RecordedEvent {
  uint64_t frame = 0;
  Platform::PointerFeed feed;
  bool operator==(const RecordedEvent& o) const {
    return frame == o.frame && feed.kind == o.feed.kind && feed.id == o.feed.id &&
           feed.position == o.feed.position;
  }
};

struct InputRecording {
  uint32_t seed = 0;
  float frameTime = Platform::defaultFrameTime;
  std::string contentHash;
  std::string record;
  uint64_t frames = 0;
  std::vector<RecordedEvent> events;  // in frame order

  void write(std::ostream& out) const;
  // Reads a recording; false with `error` set to one line (naming the line
  // number and what is wrong) on anything that is not a recording.
  static bool read(std::istream& in, InputRecording& recording, std::string& error);
};

// Feeds a recorded event into the input service as the host would have.
void feedInput(Platform::Input& input, const Platform::PointerFeed& feed);

}  // namespace Game
