#pragma once
// The game's sounds by what they mean (cues), played through the world's
// mixer. Clips are "sounds/<name>.wav", made by tools/make_sounds.py.
//
// Hooks for the parts of the game that raise sounds of their own:
//   PlayLevelResult(won)    the level's end: the win or loss jingle, once a level
//   PlaySplash(where)       a racer dropping into the water
//   SetSoundOn(on)          the sound switch (a SoundButton calls it)

#include <memory>

#include "platform/audio/audio.h"

namespace plat {
class World;
}

namespace tulvane::brindle {

enum class Cue {
  Scrape,
  WindUp,
  Bridge,
  Jump,
  Fall,
  Throw,
  Hit,
  Splash,
  SignPop,
  Win,
  Loss,
  Click,
  Music
};

const char* CueName(Cue cue);
// "sounds/<name>.wav"; null (and an error logged once per world) when the
// file cannot be loaded.
std::shared_ptr<plat::AudioClip> CueClip(plat::World& world, Cue cue);
// The cue's own level, which `params.volume` scales.
float CueVolume(Cue cue);
plat::VoiceId PlayCue(plat::World& world, Cue cue, plat::OneShotParams params = {});

// The sign pop's pitch for a multiplier: a semitone up per sign from x1,
// back to the start after two octaves.
float SignPopPitch(int multiplier);

// The win or loss jingle, at most once per loaded level (the finish and the
// end panel may both ask).
void PlayLevelResult(plat::World& world, bool won);
void PlaySplash(plat::World& world, plat::Vec3 where);

}  // namespace tulvane::brindle
