#pragma once
// Visible UI elements: a colour and whether the element takes the pointer.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace plat {

class Graphic : public Component {
  PLAT_COMPONENT(Graphic, Component)
 public:
  Vec4 color{1, 1, 1, 1};
  // Takes the pointer: hides what is under it from clicks and counts as
  // "pointer over UI".
  bool raycastTarget = true;

  static void Declare(TypeBuilderFor<Graphic> auto& t) {
    t.Field("color", &Graphic::color).Range(0, 1).Field("raycastTarget", &Graphic::raycastTarget);
  }
};

// A filled rectangle, optionally showing a texture (a path under assets/,
// resolved by the drawing backend).
class Image : public Graphic {
  PLAT_COMPONENT(Image, Graphic)
 public:
  std::string texture;

  static void Declare(TypeBuilderFor<Image> auto& t) { t.Field("texture", &Image::texture); }
};

}  // namespace plat
