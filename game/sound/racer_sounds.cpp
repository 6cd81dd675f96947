/*
 * Turns a racer's state into three held loops and a few one-shot cues. Each LateUpdate compares
 * the throw count and the curl's angle with the values kept from the frame before, derives whether
 * the racer is scraping, winding or bridging, and hands each answer to Drive, which starts,
 * adjusts or releases the matching loop. Jumps, falls and hits arrive separately through the
 * SuccessFail event subscribed to in Start. Disabling or destroying the component ends the loops
 * at once.
 */
#include "game/sound/racer_sounds.h"

#include <algorithm>

#include "game/curl/curl_mesh_generator.h"
#include "game/racer/player_controller.h"
#include "game/racer/player_movement_controller.h"
#include "game/racer/success_fail.h"
#include "game/scraping/circle_scrappers.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(RacerSounds);

void RacerSounds::Declare(plat::TypeBuilder<RacerSounds>& t) {
  t.Field("scrapeVolume", &RacerSounds::scrapeVolume)
      .Range(0, 1)
      .Field("scrapePitch", &RacerSounds::scrapePitch)
      .Range(0, 10)
      .Field("fullCurlRadius", &RacerSounds::fullCurlRadius)
      .Range(0.001, 1000)
      .Field("releaseSeconds", &RacerSounds::releaseSeconds)
      .Range(0, 60);
}

void RacerSounds::Start() {
  player_ = GetComponent<PlayerController>();
  SuccessFail* sf = GetComponent<SuccessFail>();
  state_ = sf;
  // Throws made before this point are taken as already heard, so they raise no whoosh later.
  if (player_) throws_ = player_->Throws();
  if (sf) token_ = sf->OnStateChanged.Add([this](GameState s) { OnState(s); });
}

void RacerSounds::OnDestroy() {
  StopLoops();
  // The handler captures this, so it must be gone before the component is; the state component may
  // have disappeared first.
  if (SuccessFail* sf = state_.Get(); sf && token_) sf->OnStateChanged.Remove(token_);
  token_ = 0;
}

// Only Drive counts down a release, so the loops are ended here directly instead of waiting for
// it.
void RacerSounds::OnDisable() {
  StopLoops();
}

bool RacerSounds::Spatial() const {
  PlayerController* p = player_.Get();
  auto* m = p ? p->movementController.Get() : nullptr;
  // A racer without a player or movement controller counts as an opponent and is placed in space.
  return !(m && m->IsControlledByUser());
}

plat::OneShotParams RacerSounds::Here(float volume, float pitch) const {
  plat::OneShotParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.spatial = Spatial();
  p.position = Tf().Position();
  return p;
}

float RacerSounds::CurlFill() const {
  CurlMeshGenerator* c = curl_.Get();
  // A zero or negative full radius gives 0 rather than a division by it.
  if (!c || c->IsEmpty() || fullCurlRadius <= 0) return 0;
  const CurlGeometry& g = c->Geometry();
  // Growth is measured from the radius at angle 0: with fullCurlRadius 1, going from 0.2 to 0.7
  // gives a fill of 0.5.
  float growth = g.GetRadius(c->Theta()) - g.GetRadius(0);
  return std::clamp(growth / fullCurlRadius, 0.0f, 1.0f);
}

bool RacerSounds::Scraping() const {
  // A loop in its release time has idle above 0 and no longer counts, though its voice still
  // plays.
  return static_cast<bool>(scrape_.voice) && scrape_.idle == 0;
}
bool RacerSounds::Winding() const {
  return static_cast<bool>(windup_.voice) && windup_.idle == 0;
}
bool RacerSounds::Bridging() const {
  return static_cast<bool>(bridge_.voice) && bridge_.idle == 0;
}

void RacerSounds::Drive(Loop& loop, Cue cue, bool on, float volume, float pitch) {
  plat::World& w = GetWorld();
  plat::Mixer& m = plat::Audio::Of(w).GetMixer();
  // Forgets a voice the mixer has finished with, so the next request starts a new one.
  if (loop.voice && !m.IsPlaying(loop.voice)) loop.voice = {};
  if (on) {
    loop.idle = 0;
    if (!loop.voice) {
      plat::OneShotParams p = Here(volume, pitch);
      p.loop = true;
      loop.voice = PlayCue(w, cue, p);
    } else {
      float gain = 1, pan = 0;
      plat::AudioSystem& a = plat::Audio::Of(w);
      plat::OneShotParams here = Here();
      if (here.spatial) a.Hear(here.position, here.minDistance, here.maxDistance, gain, pan);
      // PlayCue applies the cue's own level at the start; setting the volume directly bypasses
      // that, so it is multiplied in here.
      m.SetVolume(loop.voice, volume * CueVolume(cue) * gain);
      m.SetPitch(loop.voice, pitch);
      m.SetPan(loop.voice, pan);
    }
    return;
  }
  if (!loop.voice) return;
  // Real time, so a slowed or paused game does not stretch the release. With 0.1 s and frames of
  // 0.03 s, the fourth frame without a request stops the loop.
  loop.idle += plat::Time::UnscaledDeltaTime();
  if (loop.idle >= releaseSeconds) {
    m.Stop(loop.voice);
    loop = {};
  }
}

void RacerSounds::StopLoops() {
  // Never makes the audio system: a racer going with its world may find none.
  plat::AudioSystem* a = GetWorld().GetSystem<plat::AudioSystem>();
  if (!a) return;
  plat::Mixer& m = a->GetMixer();
  for (Loop* l : {&scrape_, &windup_, &bridge_}) {
    m.Stop(l->voice);
    *l = {};
  }
}

void RacerSounds::LateUpdate() {
  PlayerController* p = player_.Get();
  if (!p) return;
  plat::World& w = GetWorld();

  // A throw hands the racer a new curl: whoosh, and measure the new one.
  if (p->Throws() != throws_) {
    // Several throws within one frame give a single whoosh.
    throws_ = p->Throws();
    PlayCue(w, Cue::Throw, Here());
  }
  CurlMeshGenerator* curl = p->curlMeshGenerator.Get();
  if (curl != curl_.Get()) {
    curl_ = curl;
    // Starting from the new curl's own angle keeps the swap from being read as winding or
    // unwinding.
    lastTheta_ = curl ? curl->Theta() : 0;
  }
  float theta = curl ? curl->Theta() : 0;
  bool winding = curl && theta > lastTheta_;
  bool bridging = curl && theta < lastTheta_ && !curl->IsEmpty();
  lastTheta_ = theta;

  ContinuousCircleScrapper* s = p->scraper.Get();
  bool scraping = s && s->IsActiveAndEnabled() && s->IsRunning() && p->IsGrounded();
  // Reads curl_, so it has to come after the swap above.
  float fill = CurlFill();
  // At fill 0.5 the default scrape volume is 0.25 + 0.75 * 0.5 = 0.625.
  auto lerp = [fill](plat::Vec2 r) { return r.x + (r.y - r.x) * fill; };
  // Drive runs for every loop even when its condition is false, since those calls count down the
  // release.
  Drive(scrape_, Cue::Scrape, scraping, lerp(scrapeVolume), lerp(scrapePitch));
  Drive(windup_, Cue::WindUp, winding, 1, 0.9f + 0.3f * fill);
  Drive(bridge_, Cue::Bridge, bridging, 1, 1);
}

void RacerSounds::OnState(GameState state) {
  switch (state) {
    case GameState::Jump:
      PlayCue(GetWorld(), Cue::Jump, Here());
      break;
    case GameState::Fail:
      PlayCue(GetWorld(), Cue::Fall, Here());
      break;
    case GameState::Hit:
      PlayCue(GetWorld(), Cue::Hit, Here());
      break;
    default:
      break;
  }
}

}  // namespace tulvane::brindle
