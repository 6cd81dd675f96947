#pragma once
// A loaded scene: the root objects it holds, in order. Objects that
// survive scene loads live in the world's survivor scene.

#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace plat {

class Object;
class World;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  // -1 for a scene that is not in the build list.
  int BuildIndex() const { return buildIndex_; }
  bool IsLoaded() const { return loaded_; }
  Handle GetHandle() const { return handle_; }
  const std::vector<Object*>& Roots() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class Transform;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool loaded_ = true;
  Handle handle_{};
  std::vector<Object*> roots_;
};

}  // namespace plat
