/*
 * Maps tween progress to an eased value by running tweeny's curve for the chosen Ease from 0 to 1.
 * Progress is clamped first, and some curves have their end values pinned.
 */
#include "platform/tween/ease.h"

// tweeny's headers use fixed-width integer types without including them.
#include <cstdint>
#include <tweeny.h>

#include <algorithm>

namespace plat {

float EvaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  using e = tweeny::easing;
  switch (ease) {
    case Ease::kLinear: return e::linear.run(t, 0.0f, 1.0f);
    case Ease::kInQuad: return e::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::kOutQuad: return e::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::kInOutQuad: return e::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::kInCubic: return e::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::kOutCubic: return e::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::kInOutCubic: return e::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::kInSine: return e::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::kOutSine: return e::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::kInOutSine: return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
    // The exponential curve 2^(10(t-1)) is about 0.001 at t = 0, not 0. Pinning the ends here and
    // below makes a tween start and finish on its exact values.
    case Ease::kInExpo: return t <= 0 ? 0.0f : e::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::kOutExpo: return t >= 1 ? 1.0f : e::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::kInOutExpo:
      return t <= 0 ? 0.0f : (t >= 1 ? 1.0f : e::exponentialInOut.run(t, 0.0f, 1.0f));
    case Ease::kInBack: return e::backIn.run(t, 0.0f, 1.0f);
    case Ease::kOutBack: return e::backOut.run(t, 0.0f, 1.0f);
    case Ease::kInOutBack: return e::backInOut.run(t, 0.0f, 1.0f);
    case Ease::kOutBounce: return e::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::kOutElastic: return t >= 1 ? 1.0f : e::elasticOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

}  // namespace plat
