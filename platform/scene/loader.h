#pragma once
// Builds objects from the scene-file form (docs/scene-format.md): object
// descriptions, their components and field values, template instances with
// overrides, and references between them.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace plat {

// An object template: one root object description, instantiated into fresh
// objects whose internal references point into the new instance.
class Template : public Asset {
  PLAT_ASSET(Template, Asset)
 public:
  Json root;
};

// Raised when content is bad; `errors` holds every problem found, each
// naming the file, the object path and the field.
class ContentError : public Error {
 public:
  explicit ContentError(std::vector<std::string> errors);
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
};

// Reads and parses a JSON file; malformed JSON is reported with line and
// column.
Json ReadJsonFile(const std::string& path, const std::string& displayName);

struct InstantiateOptions {
  Transform* parent = nullptr;
  // When set, the root goes to this world position and rotation; otherwise it
  // keeps the template's own local placement under the parent.
  bool placeInWorld = false;
  // With placeInWorld: the root's world rotation is the template's own
  // authored rotation instead of `rotation`.
  bool keepTemplateRotation = false;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

// Makes a new instance of a template. Creation callbacks run once every
// object of the instance exists and every field is set. On bad content
// nothing is left behind and ContentError is raised.
Object* Instantiate(const Template& tmpl, const InstantiateOptions& options = {});
Object* Instantiate(const std::shared_ptr<Template>& tmpl, Transform* parent);
Object* Instantiate(const std::shared_ptr<Template>& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Builds the objects of a scene file's "objects" list into `scene`, in one
// batch. `file` names the file in messages. Throws ContentError, leaving
// nothing behind. `beforeCreation` runs once everything is built and set,
// just before the creation callbacks (a replacing load unloads the old
// scenes there).
void BuildSceneObjects(World& world, Scene& scene, const Json& sceneJson, const std::string& file,
                       const std::function<void()>& beforeCreation = {});

// Checks a scene, template or asset file without running anything: every
// error found, empty when it is good.
std::vector<std::string> CheckFile(const std::string& path);

}  // namespace plat
