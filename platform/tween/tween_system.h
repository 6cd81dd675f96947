#pragma once
// Drives the tweens of a world after the frame updates.

#include <memory>
#include <vector>

#include "platform/core/system.h"
#include "platform/tween/tween_core.h"

namespace plat {

class TweenSystem : public System {
 public:
  void Add(std::shared_ptr<tween_detail::Core> core) { tweens_.push_back(std::move(core)); }
  void PostUpdate() override;
  // Top-level tweens not yet killed.
  std::size_t ActiveCount() const;
  const std::vector<std::shared_ptr<tween_detail::Core>>& Tweens() const { return tweens_; }

 private:
  std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
};

}  // namespace plat
