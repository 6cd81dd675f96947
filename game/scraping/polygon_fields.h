#pragma once
// Integer polygons as field values: a point is [X, Y] in integer units, a
// path a list of points, a polygon list a list of paths. Exact, so a block's
// material read back from a dump is the same material.

#include <polyclipping/clipper.hpp>

#include "platform/core/fields_json.h"

namespace plat {

template <>
struct FieldTraits<ClipperLib::IntPoint> {
  static void Read(ClipperLib::IntPoint& v, const Json& j, FieldReader&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
      throw FieldError(std::string("expected a point [x, y] of two integers, got ") + j.dump());
    v.X = j[0].get<ClipperLib::cInt>();
    v.Y = j[1].get<ClipperLib::cInt>();
  }
  static Json Write(const ClipperLib::IntPoint& v, FieldWriter&) { return Json::array({v.X, v.Y}); }
};

}  // namespace plat
