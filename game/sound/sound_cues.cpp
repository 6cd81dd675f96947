/*
 * Maps each cue to a clip name and a base level, and plays it through the world's mixer. PlayCue
 * gets the clip from CueClip, which loads it on first use and keeps the outcome per world, then
 * scales the requested volume by the cue's level. The level result and splash helpers are built on
 * PlayCue. The same per-world record remembers which level has already had its result jingle.
 */
#include "game/sound/sound_cues.h"

#include <cmath>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tulvane::brindle {
namespace {
struct CueInfo {
  const char* name;
  float volume;
};
// In the order of Cue.
constexpr CueInfo kCues[] = {
    {"scrape", 0.8f}, {"windup", 0.2f}, {"bridge", 0.6f}, {"jump", 0.7f}, {"fall", 0.7f},
    {"whoosh", 0.8f}, {"thud", 1.0f},   {"splash", 0.9f}, {"pop", 0.7f},  {"win", 0.9f},
    {"loss", 0.9f},   {"click", 0.6f},  {"music", 0.35f},
};
constexpr int kCueCount = sizeof(kCues) / sizeof(kCues[0]);
// Only the count is checked here; the order has to be kept by hand when either list changes.
static_assert(kCueCount == static_cast<int>(Cue::Music) + 1, "one entry per cue, in the enum's order");
constexpr int kPopWrap = 24;  // two octaves of semitones

// Clips are looked up once per world; a missing file is reported once.
struct CueClips {
  std::shared_ptr<plat::AudioClip> clips[kCueCount];
  bool tried[kCueCount] = {};
  // The level the result was played for: its scene and load time (a scene
  // loaded later may sit at the same address).
  const plat::Scene* resultScene = nullptr;
  double resultLoadTime = -1;
  bool resultPlayed = false;
};
}  // namespace

const char* CueName(Cue cue) {
  return kCues[static_cast<int>(cue)].name;
}
float CueVolume(Cue cue) {
  return kCues[static_cast<int>(cue)].volume;
}

std::shared_ptr<plat::AudioClip> CueClip(plat::World& world, Cue cue) {
  CueClips& c = world.Local<CueClips>();
  int i = static_cast<int>(cue);
  if (!c.tried[i]) {
    // Set before loading, so a failed file is neither retried nor logged again.
    c.tried[i] = true;
    std::string path = std::string("sounds/") + kCues[i].name + ".wav";
    try {
      c.clips[i] = plat::AssetDatabase::Load<plat::AudioClip>(path);
    } catch (const std::exception& e) {
      plat::Log::Error(std::string("sound '") + kCues[i].name + "' is silent: " + e.what());
    }
  }
  return c.clips[i];
}

plat::VoiceId PlayCue(plat::World& world, Cue cue, plat::OneShotParams params) {
  auto clip = CueClip(world, cue);
  // A cue without a clip yields an empty voice id, which callers can test.
  if (!clip) return {};
  params.volume *= CueVolume(cue);
  return plat::Audio::Of(world).PlayOneShot(clip, params);
}

float SignPopPitch(int multiplier) {
  // Adding kPopWrap keeps the step in 0 to 23 even for multipliers below 1: 1 gives 0, 25 gives 0
  // again, and 0 gives 23.
  int step = ((multiplier - 1) % kPopWrap + kPopWrap) % kPopWrap;
  // Twelve steps double the pitch, so multiplier 13 plays at 2.0.
  return std::pow(2.0f, static_cast<float>(step) / 12.0f);
}

void PlayLevelResult(plat::World& world, bool won) {
  CueClips& c = world.Local<CueClips>();
  const plat::Scene* level = world.ActiveScene();
  double loadTime = world.GetClock().levelLoadTime;
  if (c.resultScene != level || c.resultLoadTime != loadTime) {
    c.resultScene = level;
    c.resultLoadTime = loadTime;
    c.resultPlayed = false;
  }
  // The first result asked for stands; a later call for the same level is ignored even if it
  // disagrees.
  if (c.resultPlayed) return;
  c.resultPlayed = true;
  PlayCue(world, won ? Cue::Win : Cue::Loss);
}

void PlaySplash(plat::World& world, plat::Vec3 where) {
  plat::OneShotParams p;
  p.spatial = true;
  p.position = where;
  PlayCue(world, Cue::Splash, p);
}

}  // namespace tulvane::brindle
