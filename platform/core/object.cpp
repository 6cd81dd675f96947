/*
 * Keeps an object's tag, layer and active flag, and leaves to the world whatever reaches beyond
 * the object, such as refreshing activity or attaching components.
 */
#include "platform/core/object.h"

#include "platform/core/world.h"

namespace plat {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::SetTag(std::string t) {
  if (t == tag_) return;
  // Must run before tag_ is overwritten, since Retag is given both the old tag and the new one.
  if (!destroyed_) world_->Retag(*this, tag_, t);
  tag_ = std::move(t);
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw Error("layer " + std::to_string(layer) + " of '" + Path() + "' is not in 0..31");
  layer_ = layer;
}

void Object::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  world_->RefreshActive(*this);
}

std::string Object::Path() const {
  std::string p = name_;
  for (Transform* t = transform_.Parent(); t; t = t->Parent()) p = t->Obj().Name() + "/" + p;
  return p;
}

void Object::Attach(std::unique_ptr<Component> c, std::uint32_t phases) { world_->Attach(*this, std::move(c), phases); }

Component* Object::AddComponent(const TypeInfo& type) {
  if (type.kind != TypeKind::Component || !type.create) return nullptr;
  std::unique_ptr<Reflected> r = type.create();
  // The downcast relies on the kind check above. Nothing owns the component between release and
  // the unique_ptr on the next line.
  auto* c = static_cast<Component*>(r.release());
  world_->Attach(*this, std::unique_ptr<Component>(c), type.phases);
  return c;
}

}  // namespace plat
