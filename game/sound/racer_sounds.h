#pragma once
// A racer's sounds, read from what its parts did this frame: the scrape loop
// while the scraper removes material (louder and higher as the curl grows),
// a soft wind-up while the curl winds, the bridge laying while it unwinds,
// a jump, a fall, the throw's whoosh and the thud of being hit. The user's
// racer is heard centred at full volume; opponents from where they are.

#include "game/racer/game_state.h"
#include "game/sound/sound_cues.h"
#include "platform/core/event.h"
#include "platform/core/world.h"

namespace tulvane::brindle {

class CurlMeshGenerator;
class PlayerController;
class SuccessFail;

class RacerSounds : public plat::Component {
  PLAT_COMPONENT(RacerSounds, plat::Component)
 public:
  plat::Vec2 scrapeVolume{0.25f, 1.0f};  // at an empty and at a full curl
  plat::Vec2 scrapePitch{0.85f, 1.3f};
  float fullCurlRadius = 1.0f;  // growth of the curl's radius counted as full (a long scrape)
  // A loop outlives the last frame that called for it by this much, so a
  // frame without material does not chop it.
  float releaseSeconds = 0.1f;

  static void Declare(plat::TypeBuilder<RacerSounds>& t);

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The curl's growth, 0 (empty) to 1 (full).
  float CurlFill() const;
  bool Scraping() const;
  bool Winding() const;
  bool Bridging() const;

 private:
  struct Loop {
    plat::VoiceId voice;
    float idle = 0;
  };
  void Drive(Loop& loop, Cue cue, bool on, float volume, float pitch);
  void StopLoops();
  plat::OneShotParams Here(float volume = 1, float pitch = 1) const;
  void OnState(GameState state);
  bool Spatial() const;

  plat::Ref<PlayerController> player_;
  plat::Ref<SuccessFail> state_;
  plat::Ref<CurlMeshGenerator> curl_;
  plat::Event<GameState>::Token token_ = 0;
  float lastTheta_ = 0;
  int throws_ = 0;
  Loop scrape_, windup_, bridge_;
};

}  // namespace tulvane::brindle
