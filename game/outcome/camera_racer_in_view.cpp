/*
 * Works in two stages of the camera pipeline. The body stage smooths a pull-back from the height
 * of the racer's curl and pushes the camera out to that distance; the finalize stage tests the
 * line from the final camera position to the racer against the curls' bounds and swaps materials.
 * The list of faded renderers remembers each original material so it can be given back when the
 * curl clears the line, the racer is gone, or the extension is disabled or destroyed.
 */
#include "game/outcome/camera_racer_in_view.h"

#include <algorithm>
#include <cmath>

#include "game/curl/curl_mesh_generator.h"
#include "game/racer/player_controller.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/bounds.h"
#include "platform/vcam/virtual_camera.h"

namespace tulvane::brindle {

PLAT_REGISTER(CameraRacerInView);

namespace {
constexpr float kDampingRate = 4.60517019f;  // ln(100)

// Whether the segment from a to b passes through the box (slab test).
bool SegmentHitsBox(plat::Vec3 a, plat::Vec3 b, const plat::Bounds& box) {
  plat::Vec3 d = b - a, lo = box.Min(), hi = box.Max();
  // t0 to t1 is the part of the segment inside all slabs so far; starting at 0 to 1 keeps hits
  // beyond either end out. Going from x = 0 to 10 through a box from 4 to 6 narrows it to 0.4 to
  // 0.6.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    // Nearly parallel to this slab, the division would blow up; the segment is then either within
    // the slab for its whole length or misses the box.
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}
}  // namespace

void CameraRacerInView::Declare(plat::TypeBuilder<CameraRacerInView>& t) {
  t.Field("freeCurlHeight", &CameraRacerInView::freeCurlHeight)
      .Range(0, 1000)
      .Field("pullBackPerHeight", &CameraRacerInView::pullBackPerHeight)
      .Range(0, 1000)
      .Field("maxPullBack", &CameraRacerInView::maxPullBack)
      .Range(0, 1000)
      .Field("pullBackDamping", &CameraRacerInView::pullBackDamping)
      .Range(0, 1000)
      .Field("fadedAlpha", &CameraRacerInView::fadedAlpha)
      .Range(0, 1)
      .Field("racerCenterHeight", &CameraRacerInView::racerCenterHeight)
      .Range(-1000, 1000);
}

void CameraRacerInView::PostPipelineStageCallback(plat::VirtualCamera& camera,
                                                  plat::CameraStage stage, plat::CameraState& state,
                                                  float dt) {
  plat::Object* racer = camera.Follow();
  if (!racer) racer = camera.LookAt();
  if (stage == plat::CameraStage::kBody) {
    if (racer) BackOff(camera, *racer, state, dt);
    return;
  }
  // Fading waits for the last stage so that the sight line starts where the camera ends up,
  // pull-back included.
  if (stage != plat::CameraStage::kFinalize) return;
  if (!racer) {
    RestoreAll();
    return;
  }
  FadeCurlsInTheWay(state.FinalPosition(),
                    racer->Tf().Position() + plat::Vec3(0, racerCenterHeight, 0));
}

void CameraRacerInView::BackOff(const plat::VirtualCamera& camera, plat::Object& racer,
                                plat::CameraState& state, float dt) {
  float height = 0;
  if (auto* pc = racer.GetComponent<PlayerController>())
    if (CurlMeshGenerator* curl = pc->curlMeshGenerator.Get())
      if (plat::MeshRenderer* r = curl->meshRenderer.Get()) height = r->WorldBounds().Size().y;
  // With the defaults, a curl 3.2 tall asks for (3.2 - 1.2) * 2.5 = 5 units; from a height of 6
  // the limit of 12 holds. No curl counts as height 0 and asks for none.
  float wanted = std::clamp((height - freeCurlHeight) * pullBackPerHeight, 0.0f, maxPullBack);
  // The exponential makes the easing independent of frame rate: once dt adds up to
  // pullBackDamping, 99 % of the gap is closed. A damping of 0 jumps there at once.
  float k = pullBackDamping > 0 ? 1 - std::exp(-kDampingRate * dt / pullBackDamping) : 1;
  pullBack_ += (wanted - pullBack_) * k;
  // Back along the ground, away from the racer, to at least the follow
  // distance plus the room the curl needs. A floor rather than a shift: the
  // next frame starts from where this one left the camera, so a shift would
  // add up frame after frame.
  plat::Vec3 away = state.rawPosition - racer.Tf().Position();
  away.y = 0;
  float len = glm::length(away);
  // A camera straight above the racer has no ground direction of its own, so it backs off behind
  // the racer instead.
  plat::Vec3 dir = len > 1e-4f ? away / len : -racer.Tf().Forward();
  dir.y = 0;
  if (glm::length(dir) < 1e-4f) return;
  dir = glm::normalize(dir);
  plat::Vec3 offset = camera.followOffset;
  float wantedDistance = std::hypot(offset.x, offset.z) + pullBack_;
  if (len >= wantedDistance) return;
  plat::Vec3 at = racer.Tf().Position() + dir * wantedDistance;
  state.rawPosition.x = at.x;
  state.rawPosition.z = at.z;
}

void CameraRacerInView::FadeCurlsInTheWay(plat::Vec3 from, plat::Vec3 to) {
  std::vector<plat::MeshRenderer*> inTheWay;
  for (CurlMeshGenerator* curl : GetWorld().FindObjectsOfType<CurlMeshGenerator>()) {
    plat::MeshRenderer* r = curl->meshRenderer.Get();
    if (!r || !r->IsActiveAndEnabled() || curl->IsEmpty()) continue;
    if (SegmentHitsBox(from, to, r->WorldBounds())) inTheWay.push_back(r);
  }
  // Give back what is out of the way (or gone).
  std::erase_if(faded_, [&](Faded& f) {
    plat::MeshRenderer* r = f.renderer.Get();
    if (!r) return true;
    if (std::find(inTheWay.begin(), inTheWay.end(), r) != inTheWay.end()) return false;
    // The original returns only if the renderer still wears our copy; a material set by other code
    // in the meantime is kept.
    if (r->SharedMaterial() == FadedOf(f.original)) r->SetSharedMaterial(f.original);
    return true;
  });
  for (plat::MeshRenderer* r : inTheWay) {
    // Recording a faded renderer again would store the see-through copy as its original, and it
    // would never turn opaque.
    if (IsFaded(*r)) continue;
    std::shared_ptr<plat::Material> original = r->SharedMaterial();
    if (!original) continue;
    faded_.push_back({r, original});
    r->SetSharedMaterial(FadedOf(original));
  }
}

bool CameraRacerInView::IsFaded(const plat::MeshRenderer& renderer) const {
  for (const Faded& f : faded_)
    if (f.renderer.Get() == &renderer) return true;
  return false;
}

std::shared_ptr<plat::Material> CameraRacerInView::FadedOf(
    const std::shared_ptr<plat::Material>& original) {
  for (auto& [from, to] : copies_)
    if (from == original) return to;
  std::shared_ptr<plat::Material> copy = original->Clone();
  // The minimum keeps a material that is already fainter, say 0.2 against 0.3, from becoming more
  // opaque.
  copy->color.w = std::min(copy->color.w, fadedAlpha);
  copies_.emplace_back(original, copy);
  return copy;
}

void CameraRacerInView::RestoreAll() {
  for (Faded& f : faded_)
    if (plat::MeshRenderer* r = f.renderer.Get())
      if (r->SharedMaterial() == FadedOf(f.original)) r->SetSharedMaterial(f.original);
  faded_.clear();
}

}  // namespace tulvane::brindle
