/*
 * Gathers debug lines in state kept by the current world: the on switch, the registered sources
 * and one line list. The shapes end in DrawLine, which appends only while gizmos are on. Collect
 * empties that list, lets each source draw into it and returns it by reference, so the result
 * lasts until the next Collect.
 */
#include "platform/render/gizmos.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace plat {
namespace {
struct GizmoState {
  bool enabled = false;
  std::vector<GizmoSource*> sources;
  std::vector<GizmoLine> lines;
};
GizmoState& State() {
  return World::Get().Local<GizmoState>();
}

// With u and v perpendicular unit vectors, the last step reaches angle 2 pi and closes the loop.
void Circle(Vec3 c, Vec3 u, Vec3 v, float r, Vec4 color, int segments = 32) {
  Vec3 prev = c + u * r;
  for (int i = 1; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / segments;
    Vec3 p = c + (u * std::cos(a) + v * std::sin(a)) * r;
    Gizmos::DrawLine(prev, p, color);
    prev = p;
  }
}
}  // namespace

bool Gizmos::Enabled() {
  World* w = World::Current();
  return w && w->Local<GizmoState>().enabled;
}
void Gizmos::SetEnabled(bool on) {
  State().enabled = on;
}

void Gizmos::AddSource(GizmoSource& source) {
  auto& s = State().sources;
  if (std::find(s.begin(), s.end(), &source) == s.end()) s.push_back(&source);
}
void Gizmos::RemoveSource(GizmoSource& source) {
  World* w = World::Current();
  if (w) std::erase(w->Local<GizmoState>().sources, &source);
}

void Gizmos::DrawLine(Vec3 from, Vec3 to, Vec4 color) {
  GizmoState& s = State();
  if (s.enabled) s.lines.push_back({from, to, color});
}

void Gizmos::DrawWireSphere(Vec3 c, float r, Vec4 color) {
  Circle(c, {1, 0, 0}, {0, 1, 0}, r, color);
  Circle(c, {1, 0, 0}, {0, 0, 1}, r, color);
  Circle(c, {0, 1, 0}, {0, 0, 1}, r, color);
}

void Gizmos::DrawSphere(Vec3 c, float r, Vec4 color) {
  constexpr int kRings = 24;
  // Starts at 1 since sin(0) would shrink the ring to a point; i = 12 gives the equator.
  for (int i = 1; i < kRings; ++i) {
    float a = kPi * static_cast<float>(i) / kRings;
    Circle(c + Vec3(0, std::cos(a) * r, 0), {1, 0, 0}, {0, 0, 1}, std::sin(a) * r, color);
    Circle(c, Vec3(std::cos(a), 0, std::sin(a)), {0, 1, 0}, r, color);
  }
}

void Gizmos::DrawWireCube(Vec3 c, Vec3 size, Vec4 color) {
  Vec3 h = size * 0.5f;
  auto corner = [&](int i) {
    return c + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  };
  // Bits 1, 2 and 4 of a corner number pick +x, +y and +z. Joining only from a clear bit to a set
  // one draws each edge once: corner 0 starts three, corner 7 none.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) DrawLine(corner(i), corner(i | bit), color);
}

const std::vector<GizmoLine>& Gizmos::Collect() {
  GizmoState& s = State();
  s.lines.clear();
  if (!s.enabled) return s.lines;
  // A source may remove itself while drawing: work on a copy.
  std::vector<GizmoSource*> sources = s.sources;
  for (GizmoSource* src : sources) src->DrawGizmos();
  return s.lines;
}

}  // namespace plat
