// The settings panel: a settings button opens and closes it, and it holds the
// vibration and sound switches. Each switch lives in the preference store
// ("vibro", "sound": 1 on, 0 off, 1 when absent) and is mirrored in a
// class-wide flag the rest of the game reads: Vibrator::canVibrate gates every
// vibration, canSound the sound a seed plays when it is eaten. Both flags are
// on from the start of the process until a panel has read the store.
//
// A click on a switch reads the stored value at that moment (not the flag),
// writes the flipped value and saves the store at once, so the choice
// survives the app being killed right after. A store that cannot be written
// (a read-only or failing data folder) keeps the flag and icon switched for
// this run, and the panel says so once per run; nothing is lost, the store
// keeps the change in memory and tries again at its next save.
//
// The panel's opening and closing are groups 0 and 1 of the play list of
// _animator. Every enable closes it; each click on the settings button opens
// a closed panel and closes an open one. The switches work whether the panel
// is open or closed.
#pragma once

#include "animation/TweenAppendSequence.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

class SettingsController : public Platform::Component {
 public:
  static constexpr const char* vibroKey = "vibro";
  static constexpr const char* soundKey = "sound";

  Platform::Ref<QUOSK::Animations::TweenAppendSequence> _animator;
  Platform::Ref<Platform::Button> _settingsButton;
  Platform::Ref<Platform::Button> _vibro;
  Platform::Ref<Platform::Button> _sound;
  Platform::Ref<Platform::Image> _vibroIcon;
  Platform::Ref<Platform::Image> _soundIcon;
  // The sound switch, read by the seeds; outlives every panel.
  static inline bool canSound = true;
  Platform::RuntimeState<bool> _isShown{false};
  Platform::Color _offColor{0.5f, 0.5f, 0.5f, 1.0f};

 protected:
  void onEnable() override;
  void start() override;

 private:
  void ShowSettings();
  void Vibro();
  void Sound();
  // Flips the stored switch under `key`; returns its new state.
  bool flip(const char* key);
  void paint(Platform::Image* icon, bool on) const;

  Platform::Connections _subscriptions;
};
