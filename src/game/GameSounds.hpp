// The game's own interface sounds: a fanfare when a level is won, a low note
// when it is lost, and a click on the settings buttons. They go through the
// SoundManager (so a quick double click overlaps itself) by clip name. The
// seeds' crunch and the stones' knock are the seeds' own sounds.
//
// The sound switch silences these too: a player who turns sound off expects
// quiet, and the seeds already follow the same flag.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"

namespace Corn::LevelSystem {
class LevelController;
}
namespace Platform {
class Button;
}

namespace Game {

class GameSounds : public Platform::Component {
 public:
  // Authored.
  Platform::Ref<Corn::LevelSystem::LevelController> level;
  std::vector<Platform::Ref<Platform::Button>> buttons;  // each click plays clickSound
  std::string winSound = "win";
  std::string loseSound = "lose";
  std::string clickSound = "click";

 protected:
  void awake() override;

 private:
  void play(const std::string& clip);

  Platform::Connections subscriptions_;
};

}  // namespace Game
