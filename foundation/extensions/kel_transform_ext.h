/*
 * Generates the world position helpers from macros and adds the resets by hand. Each generated
 * helper reads the world position, lets the KelVector3Ext function of matching name compute the
 * new one, and writes it back. The helpers that change a transform return the same reference, so
 * calls can be nested.
 */
#pragma once
// Transform shortcuts: world position components set, raised or lowered,
// and resets of position, rotation and scale. Each returns the transform.

#include <span>

#include "foundation/extensions/kel_vector3_ext.h"
#include "platform/core/transform.h"

namespace tulvane {

class KelTransformExt {
 public:
// Op and Comp are pasted into both names: Set and X define SetPositionX, which calls
// KelVector3Ext::SetX, so that function must exist.
#define KEL_TF_ONE_(Op, Comp)                                               \
  static plat::Transform& Op##Position##Comp(plat::Transform& t, float v) { \
    t.SetPosition(KelVector3Ext::Op##Comp(t.Position(), v));                \
    return t;                                                               \
  }
// The Vec2 form passes x and y on by position, so for YZ v.x is the first argument, not an X
// component.
#define KEL_TF_TWO_(Op, Comp)                                                        \
  static plat::Transform& Op##Position##Comp(plat::Transform& t, float a, float b) { \
    t.SetPosition(KelVector3Ext::Op##Comp(t.Position(), a, b));                      \
    return t;                                                                        \
  }                                                                                  \
  static plat::Transform& Op##Position##Comp(plat::Transform& t, plat::Vec2 v) {     \
    return Op##Position##Comp(t, v.x, v.y);                                          \
  }
// Nine functions for each Op: three for single components, and two overloads for each of the three
// pairs.
#define KEL_TF_FAMILY_(Op)                                                      \
  KEL_TF_ONE_(Op, X)                                                            \
  KEL_TF_ONE_(Op, Y) KEL_TF_ONE_(Op, Z) KEL_TF_TWO_(Op, XY) KEL_TF_TWO_(Op, XZ) \
      KEL_TF_TWO_(Op, YZ)
  KEL_TF_FAMILY_(Set)
  KEL_TF_FAMILY_(Increase)
  KEL_TF_FAMILY_(Decrease)
#undef KEL_TF_FAMILY_
#undef KEL_TF_TWO_
#undef KEL_TF_ONE_

  static plat::Transform& ResetPosition(plat::Transform& t) {
    // This is the world position; under a displaced parent the local position need not be zero.
    t.SetPosition(plat::Vec3(0));
    return t;
  }
  static plat::Transform& ResetRotation(plat::Transform& t) {
    t.SetRotation(plat::Identity());
    return t;
  }
  static plat::Transform& ResetLocalPosition(plat::Transform& t) {
    t.SetLocalPosition(plat::Vec3(0));
    return t;
  }
  static plat::Transform& ResetLocalRotation(plat::Transform& t) {
    t.SetLocalRotation(plat::Identity());
    return t;
  }
  static plat::Transform& ResetLocalScale(plat::Transform& t) {
    t.SetLocalScale(plat::Vec3(1));
    return t;
  }
  // At the world origin, unturned and unscaled in its parent.
  static plat::Transform& ResetTransform(plat::Transform& t) {
    // Runs from the inside out: position, rotation, scale. Only the position is reset in world
    // space, so a child of a parent at (5, 0, 0) goes to the world origin, not to its parent.
    return ResetLocalScale(ResetLocalRotation(ResetPosition(t)));
  }
  // The direct children in order: a view, not a copy.
  static std::span<plat::Transform* const> GetChildren(const plat::Transform& t) {
    return t.Children();
  }
};

}  // namespace tulvane
