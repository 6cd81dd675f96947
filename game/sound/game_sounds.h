#pragma once
// The sound of a running game, set up once per world by the application:
// the sound switch from the preference store, a click on every UI button,
// and the music loop under the effects.
//
// The switch is stored as "SoundOn" (1 on, 0 off; on when missing) and kept
// across runs. A run started with --mute is silent without changing it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace plat {
class Text;
class World;
}  // namespace plat

namespace tulvane::brindle {

inline constexpr const char* kSoundOnKey = "SoundOn";

void InstallGameSounds(plat::World& world);

// The stored switch.
bool SoundOn();
// Stores the switch and applies it to the world's mixer at once.
void SetSoundOn(plat::World& world, bool on);
// Mutes the world's mixer for this run only (--mute), whatever is stored.
void ForceMute(plat::World& world);

// The start screen's sound button (and the level grid's): bind a Button's
// click to its "Toggle" method in the scene file. An optional label shows
// the switch's state.
class SoundButton : public plat::Component {
  PLAT_COMPONENT(SoundButton, plat::Component)
 public:
  plat::Ref<plat::Text> label;
  std::string onText = "Sound: on";
  std::string offText = "Sound: off";

  static void Declare(plat::TypeBuilder<SoundButton>& t);
  void Start() override;
  void Toggle();
  bool IsOn() const { return SoundOn(); }

 private:
  void ShowState();
};

}  // namespace tulvane::brindle
