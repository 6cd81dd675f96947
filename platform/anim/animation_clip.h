#pragma once
// Animation clips: keyframed local position, rotation (Euler degrees,
// slerped) and scale of named descendants of the animated object, and
// events that call methods by name at given times. File form: see
// docs/animation-format.md.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace plat {

enum class ClipProperty { kPosition, kRotation, kScale };

struct Keyframe {
  float time = 0;
  Vec3 value{0};  // a position, Euler degrees or a scale
};

struct ClipCurve {
  // Relative to the animated object: "" for itself, "Body/ArmL" below it.
  std::string path;
  ClipProperty property = ClipProperty::kPosition;
  std::vector<Keyframe> keys;  // in time order

  // Linear between keys, held before the first and after the last.
  Vec3 SampleVector(float t) const;
  // Slerped the short way between the keys' rotations.
  Quat SampleRotation(float t) const;
};

struct ClipEvent {
  float time = 0;
  std::string function;  // a declared method of a component
};

class AnimationClip : public Asset {
  PLAT_ASSET(AnimationClip, Asset)
 public:
  // The file form, without the "asset" member being required.
  static std::shared_ptr<AnimationClip> FromJson(const Json& file);

  float Length() const { return length_; }
  // Zero keeps the length worked out from keys and events.
  void SetLength(float seconds);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  const std::vector<ClipCurve>& Curves() const { return curves_; }
  const std::vector<ClipEvent>& Events() const { return events_; }

  void AddCurve(std::string path, ClipProperty property, std::vector<Keyframe> keys);
  void AddEvent(float time, std::string function);

 private:
  void Fit();
  float length_ = 0;
  bool explicitLength_ = false;
  bool loop_ = false;
  std::vector<ClipCurve> curves_;
  std::vector<ClipEvent> events_;  // in time order
};

}  // namespace plat
