/*
 * Generates, by macro, static functions that take a vector by value, change that copy and return
 * it, so the caller's vector stays as it was. One macro writes the single-component operations,
 * another the pairs, and a third expands both for a given assignment operator, so setting, adding
 * and subtracting share one body. The conversions to two and four components are written out by
 * hand. The helper macros are undefined after use and do not reach including files.
 */
#pragma once
// Copies of a 3D vector with named components replaced, moved or cleared,
// and its 2D and 4D forms. Each operation comes as X, Y, Z, XY, XZ, YZ; the
// "New" forms are the same copies under a second name.

#include "platform/core/math.h"

namespace tulvane {

class KelVector3Ext {
 public:
// The expression comes in parentheses because it holds a comma: (src.x += v, src) changes the copy
// and then yields it. It is written in terms of src and v, so those parameter names must stay.
#define KEL_V3_ONE_(Op, Comp, expr)                          \
  static plat::Vec3 Op##Comp(plat::Vec3 src, float v) {      \
    return expr;                                             \
  }                                                          \
  static plat::Vec3 Op##New##Comp(plat::Vec3 src, float v) { \
    return Op##Comp(src, v);                                 \
  }
#define KEL_V3_TWO_(Op, A, B, ia, ib, sign)                           \
  static plat::Vec3 Op##A##B(plat::Vec3 src, float a, float b) {      \
    src[ia] sign a;                                                   \
    src[ib] sign b;                                                   \
    return src;                                                       \
  }                                                                   \
  static plat::Vec3 Op##A##B(plat::Vec3 src, plat::Vec2 v) {          \
    return Op##A##B(src, v.x, v.y);                                   \
  }                                                                   \
  static plat::Vec3 Op##New##A##B(plat::Vec3 src, float a, float b) { \
    return Op##A##B(src, a, b);                                       \
  }                                                                   \
  static plat::Vec3 Op##New##A##B(plat::Vec3 src, plat::Vec2 v) {     \
    return Op##A##B(src, v);                                          \
  }
#define KEL_V3_FAMILY_(Op, sign)          \
  KEL_V3_ONE_(Op, X, (src.x sign v, src)) \
  KEL_V3_ONE_(Op, Y, (src.y sign v, src)) \
  KEL_V3_ONE_(Op, Z, (src.z sign v, src)) \
  KEL_V3_TWO_(Op, X, Y, 0, 1, sign)       \
  KEL_V3_TWO_(Op, X, Z, 0, 2, sign)       \
  KEL_V3_TWO_(Op, Y, Z, 1, 2, sign)

  // Each of these three lines yields 18 functions: two for each single component and four for each
  // pair.
  KEL_V3_FAMILY_(Set, =)
  KEL_V3_FAMILY_(Increase, +=)
  KEL_V3_FAMILY_(Decrease, -=)
#undef KEL_V3_FAMILY_
#undef KEL_V3_TWO_
#undef KEL_V3_ONE_

#define KEL_V3_RESET_(Comp, ...)                     \
  static plat::Vec3 Reset##Comp(plat::Vec3 src) {    \
    for (int i : {__VA_ARGS__}) src[i] = 0;          \
    return src;                                      \
  }                                                  \
  static plat::Vec3 ResetNew##Comp(plat::Vec3 src) { \
    return Reset##Comp(src);                         \
  }
  KEL_V3_RESET_(X, 0)
  KEL_V3_RESET_(Y, 1)
  KEL_V3_RESET_(Z, 2)
  KEL_V3_RESET_(XY, 0, 1)
  KEL_V3_RESET_(XZ, 0, 2)
  KEL_V3_RESET_(YZ, 1, 2)
#undef KEL_V3_RESET_

  static plat::Vec2 ToVector2XY(plat::Vec3 s) {
    return {s.x, s.y};
  }
  static plat::Vec2 ToVector2XZ(plat::Vec3 s) {
    // The source's z lands in the result's y.
    return {s.x, s.z};
  }
  static plat::Vec2 ToVector2YZ(plat::Vec3 s) {
    return {s.y, s.z};
  }
  static plat::Vec2 XY(plat::Vec3 s) {
    return ToVector2XY(s);
  }
  static plat::Vec2 XZ(plat::Vec3 s) {
    return ToVector2XZ(s);
  }
  static plat::Vec2 YZ(plat::Vec3 s) {
    return ToVector2YZ(s);
  }

  // With the default w of 0 a matrix's translation has no effect on the result; a point needs w =
  // 1.
  static plat::Vec4 ToVector4(plat::Vec3 s, float w = 0) {
    return {s.x, s.y, s.z, w};
  }
  // Here and below, the components in the name come from the arguments and the rest from s:
  // ToVector4X({1, 2, 3}, 9) gives {9, 2, 3, 0}.
  static plat::Vec4 ToVector4X(plat::Vec3 s, float x, float w = 0) {
    return {x, s.y, s.z, w};
  }
  static plat::Vec4 ToVector4Y(plat::Vec3 s, float y, float w = 0) {
    return {s.x, y, s.z, w};
  }
  static plat::Vec4 ToVector4Z(plat::Vec3 s, float z, float w = 0) {
    return {s.x, s.y, z, w};
  }
  static plat::Vec4 ToVector4XY(plat::Vec3 s, float x, float y, float w = 0) {
    return {x, y, s.z, w};
  }
  static plat::Vec4 ToVector4XZ(plat::Vec3 s, float x, float z, float w = 0) {
    return {x, s.y, z, w};
  }
  static plat::Vec4 ToVector4YZ(plat::Vec3 s, float y, float z, float w = 0) {
    return {s.x, y, z, w};
  }
};

}  // namespace tulvane
