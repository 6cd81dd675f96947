#include "platform/core/world.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/world_internal.h"

// The current world, its making and teardown, and error reports. The object
// store, the lifecycle, the scheduler and the frame live in world_*.cpp.

namespace plat {

namespace {
// The current world, the one context the static entry points (Time, Input,
// World::Get) read. Never dangling: a world clears it when it goes.
World* gCurrent = nullptr;
}  // namespace

const std::shared_ptr<WorldLife>& LifeOf(const Object& o) {
  return o.GetWorld().Life();
}
const std::shared_ptr<WorldLife>& LifeOf(const Component& c) {
  return c.GetWorld().Life();
}

void ThrowMissingReference(const char* typeName) {
  throw MissingReferenceError(std::string("reference to a destroyed or missing ") + typeName);
}

double detail::ClockGameTime() { return gCurrent ? gCurrent->GetClock().time : 0; }
double detail::ClockRealTime() { return gCurrent ? gCurrent->GetClock().unscaledTime : 0; }
std::uint64_t detail::ClockFrame() { return gCurrent ? gCurrent->GetClock().frameCount : 0; }

void World::MakeCurrent(World* w) {
  gCurrent = w;
}

World* World::FirstLive(const std::shared_ptr<WorldLife>& life) {
  for (const WorldLife* l = life.get(); l; l = l->previous.get())
    if (l->world) return l->world;
  return nullptr;
}

World::Scope::Scope(World& world) : saved_(gCurrent ? gCurrent->life_ : nullptr) {
  MakeCurrent(&world);
}

World::Scope::~Scope() {
  MakeCurrent(FirstLive(saved_));
}

World::World() {
  life_ = std::make_shared<WorldLife>();
  life_->world = this;
  life_->handles = &handles_;
  if (gCurrent) life_->previous = gCurrent->life_;
  // Current at once, for the common case of one world at a time.
  MakeCurrent(this);
  activeScene_ = CreateScene("Untitled");
}

World::~World() {
  // Teardown callbacks see this world; afterwards the world current before
  // comes back (unless it was this one: then the one current before this
  // was made, if it still lives).
  std::shared_ptr<WorldLife> outer =
      gCurrent && gCurrent != this ? gCurrent->life_ : life_->previous;
  MakeCurrent(this);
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
  {
    auto systems = std::move(systems_);
    systemCache_.clear();
    systems.clear();
    systemCache_.clear();
  }
  objects_.clear();
  // Per-world state goes last, newest first, while this world is current.
  while (!locals_.empty()) locals_.pop_back();
  life_->world = nullptr;
  life_->handles = nullptr;
  MakeCurrent(FirstLive(outer));
}

World* World::Current() { return gCurrent; }

World& World::Get() {
  if (!gCurrent) throw Error("no engine world exists");
  return *gCurrent;
}

void World::ReportError(Component* c, const char* moment, const char* what) noexcept {
  ++errorCount_;
  // The report itself needs memory; when even that fails (the error may be
  // the lack of memory), the count stands and a fixed line says so, so that
  // nothing escapes the callback that failed.
  try {
    if (c && c->object_)
      Log::Errorf("{} of {} on '{}': {}", moment, c->Type().name, c->object_->Path(), what);
    else
      Log::Errorf("{}: {}", moment, what);
  } catch (...) {
    std::fputs("error: a callback failed, and so did its report (out of memory?)\n", stderr);
  }
}

}  // namespace plat
