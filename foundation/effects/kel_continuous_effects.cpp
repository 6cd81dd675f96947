/*
 * Runs three endless effects: a looping canvas group fade, a turn by a fixed step and a spin by
 * elapsed time. The two rotations work directly in Update. The fade is a tween sequence that
 * StartEffect builds and whose completion callback calls RestartEffect, so it loops until
 * StopEffect pauses it or OnDestroy ends it.
 */
#include "foundation/effects/kel_continuous_effects.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/ui/canvas_group.h"

namespace tulvane {

PLAT_REGISTER(KelContinuousCanvasGroupFadeInOutEffect);
PLAT_REGISTER(KelContinuousRotater);
PLAT_REGISTER(KelContinuousBlobLightProjector);

void KelContinuousCanvasGroupFadeInOutEffect::Declare(
    plat::TypeBuilder<KelContinuousCanvasGroupFadeInOutEffect>& t) {
  t.Field("fadeInDuration", &KelContinuousCanvasGroupFadeInOutEffect::fadeInDuration)
      .Range(0, 3600)
      .Field("fadeOutDuration", &KelContinuousCanvasGroupFadeInOutEffect::fadeOutDuration)
      .Range(0, 3600)
      .Field("canvasGroup", &KelContinuousCanvasGroupFadeInOutEffect::canvasGroup)
      .Method("StartEffect", &KelContinuousCanvasGroupFadeInOutEffect::StartEffect)
      .Method("StopEffect", &KelContinuousCanvasGroupFadeInOutEffect::StopEffect);
}

plat::CanvasGroup* KelContinuousCanvasGroupFadeInOutEffect::CanvasGroup() {
  if (!canvasGroup.Get()) canvasGroup = GetComponent<plat::CanvasGroup>();
  return canvasGroup.Get();
}

void KelContinuousCanvasGroupFadeInOutEffect::StartEffect() {
  if (fadeSequence) fadeSequence.Kill(true);
  // Cleared before the group is looked up, so without a group no old sequence is left for
  // RestartEffect or StopEffect.
  fadeSequence = plat::Sequence();
  plat::CanvasGroup* group = CanvasGroup();
  if (!group) return;
  plat::Sequence s = plat::Sequence::Create();
  // fadeInDuration times the way to 0, and fadeOutDuration the way back to 1.
  s.Append(group->DoFade(0, fadeInDuration)).Append(group->DoFade(1, fadeOutDuration));
  // Kept after it completes, so that it can be played again from its start.
  s.SetAutoKill(false);
  s.OnComplete([this] { RestartEffect(); });
  fadeSequence = s;
  fadeSequence.Play();
}

void KelContinuousCanvasGroupFadeInOutEffect::RestartEffect() {
  if (fadeSequence) fadeSequence.Restart();
}

// The handle is kept, so RestartEffect can still play the same sequence from its start.
void KelContinuousCanvasGroupFadeInOutEffect::StopEffect() {
  if (fadeSequence) fadeSequence.Pause();
}

void KelContinuousCanvasGroupFadeInOutEffect::OnDestroy() {
  plat::Sequence s = fadeSequence;
  fadeSequence = plat::Sequence();
  // Jumped to its end without the restart, which would find this gone.
  if (s) {
    s.OnComplete({});
    s.Kill(true);
  }
}

// The step ignores frame time: 5 degrees a frame is 300 degrees a second at 60 frames.
void KelContinuousRotater::Update() {
  Tf().Rotate(axis, angle, plat::Space::kSelf);
}

void KelContinuousBlobLightProjector::Update() {
  plat::Transform& t = Tf();
  // Turning about the forward axis leaves that axis itself unchanged, so the spin does not drift.
  // At speed 10 and a 0.02 s frame the step is 0.2 degrees.
  t.Rotate(t.Forward(), Speed() * plat::Time::DeltaTime(), plat::Space::kWorld);
}

}  // namespace tulvane
