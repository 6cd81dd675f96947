#pragma once
// The scenario controller of a level: one second after a failed or a
// succeeded scenario event, the game pauses.

#include "framework/scenario/pav_scenario_controller_base.h"

namespace tulvane::hypercasual {

class PavScenarioController : public PavScenarioControllerBase<PavScenarioController> {
  PLAT_COMPONENT(PavScenarioController, PavScenarioControllerBase<PavScenarioController>)
 public:
  void Start() override;

 private:
  void RegisterEventHandlers();
};

}  // namespace tulvane::hypercasual
