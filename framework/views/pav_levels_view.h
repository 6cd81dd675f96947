#pragma once
// The level selection: one button per level on a scroll-snap list. Levels
// up to the unlocked one are open, the later ones locked; a button's label
// is its level's number as the player counts (index + 1).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace plat {
class Button;
class ScrollSnap;
class Template;
class Text;
}  // namespace plat

namespace tulvane::hypercasual {

class PavLevelView : public plat::Component {
  PLAT_COMPONENT(PavLevelView, plat::Component)
 public:
  plat::Ref<plat::Text> txtValue;
  plat::Ref<plat::Button> btn;
  std::int32_t value = 0;  // the level index, from 0

  static void Declare(plat::TypeBuilder<PavLevelView>& t);

  std::int32_t Value() const { return value; }
  void SetValue(std::int32_t v);
  virtual void Initialize(std::function<void()> onOpen);
  virtual void Lock();
  virtual void UnLock();
  // Clicks the button from code: every listener runs.
  virtual void Open();
};

class PavLevelsView : public plat::Component {
  PLAT_COMPONENT(PavLevelsView, plat::Component)
 public:
  static constexpr float kGoToPanelDelay = 0.5f;
  std::shared_ptr<plat::Template> templateLevelView;
  plat::Ref<plat::ScrollSnap> scrollSnap;
  plat::Ref<plat::Button> btnOpenLevel;
  std::vector<plat::Ref<PavLevelView>> Levels;

  static void Declare(plat::TypeBuilder<PavLevelsView>& t);

  std::int32_t LevelCount() const { return levelCount_; }
  std::int32_t UnlockedMaxLevelIndex() const { return unlockedMaxLevelIndex_; }

  virtual void Initialize(std::int32_t unlockedMaxLevelIndex, std::int32_t levelCount,
                          std::function<void(std::int32_t)> onOpenLevel);
  // Locks and unlocks the buttons already made for a new unlocked level.
  virtual void UpdateUnlocked(std::int32_t unlockedMaxLevelIndex);

 private:
  plat::Routine GoToPanelRoutine();
  std::int32_t levelCount_ = 0;
  std::int32_t unlockedMaxLevelIndex_ = 0;
};

}  // namespace tulvane::hypercasual
