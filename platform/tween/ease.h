#pragma once
// Easing curves for tweens: progress in [0, 1] to eased progress (which
// some curves take briefly past 0 or 1).

namespace plat {

enum class Ease {
  kLinear,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInSine,
  kOutSine,
  kInOutSine,
  kInExpo,
  kOutExpo,
  kInOutExpo,
  kInBack,
  kOutBack,
  kInOutBack,
  kOutBounce,
  kOutElastic,
};

// The gentle ease-out tweens use unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::kOutQuad;

float EvaluateEase(Ease ease, float t);

}  // namespace plat
