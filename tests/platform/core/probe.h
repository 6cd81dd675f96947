#pragma once
// A component that records every calling moment it receives, for tests of
// the lifecycle.

#include <string>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace plat_test {

struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
  int Count(const std::string& entry) const {
    int n = 0;
    for (auto& c : calls) n += c == entry;
    return n;
  }
  void Clear() { calls.clear(); }
};

class Probe : public plat::Component {
  PLAT_COMPONENT(Probe, plat::Component)
 public:
  // Where calls of a world's probes go when their `log` is unset: set it
  // before adding probes so that their creation callbacks are recorded too.
  struct DefaultLog {
    CallLog* log = nullptr;
  };
  static void SetDefaultLog(plat::World& w, CallLog* l) { w.Local<DefaultLog>().log = l; }
  CallLog* log = nullptr;
  std::string id = "p";
  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;
  int hits = 0;
  static void Declare(plat::TypeBuilderFor<Probe> auto& t) {
    t.Field("id", &Probe::id).Field("updates", &Probe::updates);
    t.Method("Hit", &Probe::Hit);
  }
  void Hit() {
    ++hits;
    Add("Hit");
  }
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void OnDisable() override { Add("OnDisable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationQuit() override { Add("OnApplicationQuit"); }

 private:
  void Add(const char* what) {
    const DefaultLog* d = GetWorld().FindLocal<DefaultLog>();
    if (CallLog* l = log ? log : d ? d->log : nullptr) l->Add(id, what);
  }
};

// Runs `seconds` of frames at 60 per second.
inline void Simulate(plat::World& w, double seconds, double fps = 60) {
  long n = static_cast<long>(seconds * fps + 0.5);
  for (long i = 0; i < n; ++i) w.Tick(1.0 / fps);
}

}  // namespace plat_test
