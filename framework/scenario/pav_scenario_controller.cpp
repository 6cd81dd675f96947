/*
 * After Start, a failed or succeeded scenario event marks the scenario completed and sets the time
 * scale to 0 one second later, through the base class.
 */
#include "framework/scenario/pav_scenario_controller.h"

#include "foundation/singletons/message_bus.h"
#include "framework/scenario/kel_scenario_events.h"
#include "platform/core/type_builder.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavScenarioController);

namespace {
constexpr std::int32_t kPauseDelaySeconds = 1;
}

void PavScenarioController::Start() {
  Super::Start();
  RegisterEventHandlers();
}

void PavScenarioController::RegisterEventHandlers() {
  // The handlers capture this, so their subscriptions go into the base's disposables, which
  // OnDestroy clears.
  Disposables().Add(KelMessageBus::OnEvent<KelScenarioFailedEvent>().Subscribe(
      [this](const KelScenarioFailedEvent&) { CompleteWithTimeScale(kPauseDelaySeconds); }));
  Disposables().Add(KelMessageBus::OnEvent<KelScenarioSucceededEvent>().Subscribe(
      [this](const KelScenarioSucceededEvent&) { CompleteWithTimeScale(kPauseDelaySeconds); }));
}

}  // namespace tulvane::hypercasual
