#pragma once
// Events of a scenario (a level) sent on the message bus by value of their
// type. Nothing in the game sends them: the game reports its outcome to the
// level manager directly; a publisher only has to send these.

#include <cstdint>
#include <optional>

#include "platform/core/math.h"

namespace tulvane {

class KelBaseEvent {
 public:
  virtual ~KelBaseEvent() = default;
};

class KelGameIsStartedEvent : public KelBaseEvent {};

class KelTimeIsUpEvent : public KelBaseEvent {};

class KelScenarioEvent : public KelBaseEvent {
 public:
  // The build index of the scene that is to follow.
  std::int32_t NextScene = 0;

 protected:
  KelScenarioEvent() = default;
};

class KelScenarioFailedEvent : public KelScenarioEvent {};

class KelScenarioSucceededEvent : public KelScenarioEvent {
 public:
  // Where the success effect is to be shown, when given.
  std::optional<plat::Vec3> Position;
};

}  // namespace tulvane
