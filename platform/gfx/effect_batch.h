#pragma once
// Trails, lines and particles of a world, seen from one camera, merged into
// world-space geometry with the material colour per vertex: one draw item
// per run of the same shader, in the order they are drawn one by one
// (trails, then lines, then particles), so blending comes out the same.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/geometry.h"

namespace plat {

class Camera;
class Mesh;
class RenderData;

struct EffectItem {
  std::string shader;
  std::shared_ptr<OwnedGeometry> geometry;
};

class EffectBatcher {
 public:
  // Bakes the live, enabled effects facing `camera` (its right and up axes
  // for the particle quads).
  void Update(const RenderData& data, const Camera& camera);
  const std::vector<EffectItem>& Items() const { return items_; }
  // The number of items Update would make, without baking anything.
  static int CountItems(const RenderData& data);

 private:
  OwnedGeometry& Run(const std::string& shader);
  void AppendMesh(const Mesh& mesh, Vec4 color, const std::string& shader);

  std::vector<EffectItem> items_;
  std::vector<std::shared_ptr<OwnedGeometry>> pool_;               // geometry reused frame to frame
  std::unordered_map<const void*, std::shared_ptr<Mesh>> strips_;  // baking room per strip
  std::uint64_t frame_ = 0;
  std::unordered_map<const void*, std::uint64_t> stripSeen_;
};

}  // namespace plat
