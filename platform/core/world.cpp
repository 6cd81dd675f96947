#include "platform/core/world.h"

#include "platform/core/log.h"
#include "platform/core/world_internal.h"

// The current world, its making and teardown, and error reports. The object
// store, the lifecycle, the scheduler and the frame live in world_*.cpp.

namespace plat {

namespace {
World* gCurrent = nullptr;
}  // namespace

bool IsHandleAlive(Handle h) { return gCurrent && gCurrent->Handles().Alive(h); }

void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError(std::string("reference to a destroyed or missing ") + typeName);
}

double detail::ClockGameTime() { return gCurrent ? gCurrent->GetClock().time : 0; }
double detail::ClockRealTime() { return gCurrent ? gCurrent->GetClock().unscaledTime : 0; }
std::uint64_t detail::ClockFrame() { return gCurrent ? gCurrent->GetClock().frameCount : 0; }

World::World() {
  static std::uint64_t worlds = 0;
  serial_ = ++worlds;
  previous_ = gCurrent;
  gCurrent = this;
  activeScene_ = CreateScene("Untitled");
}

World::~World() {
  tearingDown_ = true;
  // Unload everything so destruction callbacks run while the world exists.
  std::vector<Scene*> all;
  for (auto& s : scenes_) all.push_back(s.get());
  for (Scene* s : all) {
    for (Object* r : std::vector<Object*>(s->roots_)) MarkDestroyed(*r);
  }
  Flush();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  systems_.clear();
  objects_.clear();
  // Per-world state goes last, newest first, while this world is current.
  while (!locals_.empty()) locals_.pop_back();
  gCurrent = previous_;
}

World* World::Current() { return gCurrent; }

World& World::Get() {
  if (!gCurrent) throw Error("no engine world exists");
  return *gCurrent;
}

void World::ReportError(Component* c, const char* moment, const char* what) {
  ++errorCount_;
  if (c && c->object_)
    Log::Errorf("{} of {} on '{}': {}", moment, c->Type().name, c->object_->Path(), what);
  else
    Log::Errorf("{}: {}", moment, what);
}

}  // namespace plat
