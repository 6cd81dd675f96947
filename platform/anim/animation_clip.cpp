/*
 * Builds keyframe clips from code or from JSON and samples their curves at a given time. Both ways
 * of building go through AddCurve and AddEvent, which sort their input by time and then refit the
 * clip's length. Sampling depends on that order for its binary search. A length set above zero
 * switches the refitting off until it is set back to zero.
 */
#include "platform/anim/animation_clip.h"

#include "platform/core/type_builder.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Finds the two keys around t and hands them to mix with the fraction between them. Keys must be
// non-empty and sorted; both samplers return early on an empty curve. Keys at 0 and 2 sampled at
// 0.5 give a fraction of 0.25.
template <class F>
auto Segment(const std::vector<Keyframe>& keys, float t, F&& mix) {
  if (keys.size() == 1 || t <= keys.front().time) return mix(keys.front(), keys.front(), 0.0f);
  if (t >= keys.back().time) return mix(keys.back(), keys.back(), 0.0f);
  // The two checks above leave t strictly inside the range, so hi is neither the first key nor the
  // end, and hi - 1 exists. Where inner keys share a time, t at that time starts from the last of
  // them.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float f = span > 0 ? (t - lo->time) / span : 1.0f;
  return mix(*lo, *hi, f);
}

ClipProperty ParseProperty(const std::string& s) {
  if (s == "position") return ClipProperty::kPosition;
  if (s == "rotation") return ClipProperty::kRotation;
  if (s == "scale") return ClipProperty::kScale;
  throw FieldError("unknown property '" + s + "' (position, rotation or scale)");
}

Vec3 ReadVec3(const Json& j) {
  if (!j.is_array() || j.size() != 3) throw FieldError("a key value is an array of 3 numbers");
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) throw FieldError("a key value is an array of 3 numbers");
    v[i] = j[i].get<float>();
  }
  return v;
}

float ReadTime(const Json& o, const char* what) {
  if (!o.contains("time") || !o["time"].is_number()) throw FieldError(std::string(what) + " needs a number \"time\"");
  float t = o["time"].get<float>();
  // Negative times are refused here, whereas AddEvent, called directly, clamps them to 0.
  if (!std::isfinite(t) || t < 0) throw FieldError(std::string(what) + " time must be 0 or more");
  return t;
}

}  // namespace

Vec3 ClipCurve::SampleVector(float t) const {
  if (keys.empty()) return Vec3(0);
  return Segment(keys, t, [](const Keyframe& a, const Keyframe& b, float f) { return a.value + (b.value - a.value) * f; });
}

Quat ClipCurve::SampleRotation(float t) const {
  if (keys.empty()) return Identity();
  return Segment(keys, t, [](const Keyframe& a, const Keyframe& b, float f) {
    Quat qa = Euler(a.value), qb = Euler(b.value);
    // q and -q are the same rotation, but a negative dot product would send the blend the long way
    // round.
    if (glm::dot(qa, qb) < 0) qb = -qb;
    return glm::normalize(glm::slerp(qa, qb, f));
  });
}

// The flag must be set before Fit runs: a positive length makes Fit return at once, while zero or
// less lets it work the length out again.
void AnimationClip::SetLength(float seconds) {
  explicitLength_ = seconds > 0;
  length_ = std::max(0.0f, seconds);
  Fit();
}

void AnimationClip::AddCurve(std::string path, ClipProperty property, std::vector<Keyframe> keys) {
  // Keys may arrive in any order; the stable sort keeps keys of equal time in the order given,
  // which decides the value at a jump.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  curves_.push_back({std::move(path), property, std::move(keys)});
  Fit();
}

void AnimationClip::AddEvent(float time, std::string function) {
  events_.push_back({std::max(0.0f, time), std::move(function)});
  std::stable_sort(events_.begin(), events_.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  Fit();
}

// Takes the latest key or event time: curves ending at 1.5 and an event at 2 give a length of 2.
// Looking at only the last key is enough because AddCurve has sorted them.
void AnimationClip::Fit() {
  if (explicitLength_) return;
  float end = 0;
  for (auto& c : curves_)
    if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
  for (auto& e : events_) end = std::max(end, e.time);
  length_ = end;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& f) {
  if (!f.is_object()) throw FieldError("a clip is a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  if (f.contains("loop")) {
    if (!f["loop"].is_boolean()) throw FieldError("\"loop\" must be true or false");
    clip->SetLoop(f["loop"].get<bool>());
  }
  if (f.contains("name") && f["name"].is_string()) clip->SetName(f["name"].get<std::string>());
  if (f.contains("curves")) {
    const Json& cs = f["curves"];
    if (!cs.is_array()) throw FieldError("\"curves\" must be an array");
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const Json& c = cs[i];
      std::string where = "curve " + std::to_string(i) + ": ";
      try {
        if (!c.is_object()) throw FieldError("a curve is an object");
        std::string path = c.value("path", std::string());
        if (!c.contains("property") || !c["property"].is_string()) throw FieldError("needs a \"property\"");
        ClipProperty prop = ParseProperty(c["property"].get<std::string>());
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
          throw FieldError("needs a non-empty \"keys\" array");
        std::vector<Keyframe> keys;
        for (const Json& k : c["keys"]) {
          if (!k.is_object() || !k.contains("value")) throw FieldError("a key is {\"time\":t,\"value\":[x,y,z]}");
          keys.push_back({ReadTime(k, "a key"), ReadVec3(k["value"])});
        }
        clip->AddCurve(std::move(path), prop, std::move(keys));
      } catch (const FieldError& e) {
        // Puts the curve's index in front of the message, as in "curve 0: needs a "property"".
        throw FieldError(where + e.what());
      }
    }
  }
  if (f.contains("events")) {
    const Json& es = f["events"];
    if (!es.is_array()) throw FieldError("\"events\" must be an array");
    for (const Json& e : es) {
      if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
        throw FieldError("an event is {\"time\":t,\"function\":\"Name\"}");
      clip->AddEvent(ReadTime(e, "an event"), e["function"].get<std::string>());
    }
  }
  // Read last, though the result would be the same earlier, since Fit leaves an explicit length
  // alone. A length of 0 keeps the fitted one.
  if (f.contains("length")) {
    if (!f["length"].is_number() || f["length"].get<float>() < 0) throw FieldError("\"length\" must be a number, 0 or more");
    clip->SetLength(f["length"].get<float>());
  }
  return clip;
}

PLAT_REGISTER(AnimationClip);

namespace {
// The constant exists for its initializer, which registers the parser during static
// initialization; nothing reads its value.
const bool kClipParser [[maybe_unused]] = [] {
  AssetDatabase::RegisterParser("AnimationClip",
                                [](const Json& file, FieldReader&) -> std::shared_ptr<Asset> { return AnimationClip::FromJson(file); });
  return true;
}();
}  // namespace

}  // namespace plat
