#pragma once
// A normalised line a·X + b·Y + c = 0 through two integer points, measuring
// perpendicular distances in integer units.

#include <polyclipping/clipper.hpp>

namespace tulvane::brindle {

struct Line {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float angle = 0.0f;

  Line(const ClipperLib::IntPoint& p1, const ClipperLib::IntPoint& p2);

  // Perpendicular distance of p from the line. Through two equal points there
  // is no line to normalise; the distance is then the one from that point.
  float GetDistance(const ClipperLib::IntPoint& p) const;

 private:
  bool isPoint_ = false;
  float pointX_ = 0.0f;
  float pointY_ = 0.0f;
};

}  // namespace tulvane::brindle
