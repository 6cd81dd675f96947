/*
 * Keeps the mixer's mute in step with two inputs, the stored sound switch and a per-world forced
 * mute. Code here that changes either one then calls Apply, which works out the result afresh. The
 * button keeps no on/off state of its own and reads the switch back from the store after a toggle.
 */
#include "game/sound/game_sounds.h"

#include "game/sound/sound_cues.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {
namespace {
struct GameSoundState {
  bool installed = false;
  bool forcedMute = false;
  plat::VoiceId music;
};

void Apply(plat::World& world) {
  auto& s = world.Local<GameSoundState>();
  // A forced mute wins: turning the switch on during such a run stores the choice but stays
  // silent.
  plat::Audio::Of(world).SetMuted(s.forcedMute || !SoundOn());
}
}  // namespace

PLAT_REGISTER(SoundButton);

bool SoundOn() {
  return plat::Prefs::GetInt(kSoundOnKey, 1) != 0;
}

void SetSoundOn(plat::World& world, bool on) {
  plat::Prefs::SetInt(kSoundOnKey, on ? 1 : 0);
  Apply(world);
}

void ForceMute(plat::World& world) {
  world.Local<GameSoundState>().forcedMute = true;
  Apply(world);
}

void InstallGameSounds(plat::World& world) {
  auto& s = world.Local<GameSoundState>();
  // A second pass would add another click handler and start another music loop.
  if (s.installed) return;
  s.installed = true;
  Apply(world);
  plat::Button::AnyClicked(world).Add([&world](plat::Button&) { PlayCue(world, Cue::Click); });
  plat::OneShotParams music;
  music.loop = true;
  s.music = PlayCue(world, Cue::Music, music);
}

void SoundButton::Declare(plat::TypeBuilder<SoundButton>& t) {
  t.Field("label", &SoundButton::label)
      .Field("onText", &SoundButton::onText)
      .Field("offText", &SoundButton::offText)
      .Method("Toggle", &SoundButton::Toggle);
}

void SoundButton::Start() {
  ShowState();
}

void SoundButton::Toggle() {
  SetSoundOn(GetWorld(), !SoundOn());
  ShowState();
}

void SoundButton::ShowState() {
  if (plat::Text* t = label.Get()) t->SetText(SoundOn() ? onText : offText);
}

}  // namespace tulvane::brindle
