#pragma once
// The scene's directional light: it shines along its object's forward axis.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

class Light : public Component {
  PLAT_COMPONENT(Light, Component)
 public:
  Vec4 color{1, 0.957f, 0.839f, 1};
  float intensity = 1;

  static void Declare(TypeBuilderFor<Light> auto& t) {
    t.Field("color", &Light::color)
        .Range(0, 10)
        .Field("intensity", &Light::intensity)
        .Range(0, 100);
  }
  void Awake() override;
  void OnDestroy() override;

  // Unit direction the light travels in, in world space.
  Vec3 Direction() const;
  // The first active, enabled light, or null.
  static Light* Main();
};

}  // namespace plat
