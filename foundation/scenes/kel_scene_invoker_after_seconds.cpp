/*
 * Starts one delayed load per component: Awake and Start share isStarted_, so whichever enabled
 * one runs first begins the delay and the other does nothing.
 */
#include "foundation/scenes/kel_scene_invoker_after_seconds.h"

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace tulvane::scenemanagement {

PLAT_REGISTER(KelSceneLoaderBase);
PLAT_REGISTER(KelSceneLoaderByIndex);
PLAT_REGISTER(KelSceneLoaderByName);
PLAT_REGISTER(KelNonObservedAsyncSceneLoaderByIndex);
PLAT_REGISTER(KelNonObservedAsyncSceneLoaderByName);
PLAT_REGISTER(KelSceneInvokerAfterSeconds);

void KelSceneInvokerAfterSeconds::Awake() {
  if (initializeOnAwake && !isStarted_) {
    isStarted_ = true;
    StartRoutine(Execute());
  }
}

void KelSceneInvokerAfterSeconds::Start() {
  if (initializeOnStart && !isStarted_) {
    isStarted_ = true;
    StartRoutine(Execute());
  }
}

plat::Routine KelSceneInvokerAfterSeconds::Execute() {
  // Zero or negative seconds load without a wait.
  if (seconds > 0) co_await plat::WaitForSeconds{seconds};
  // Tested after the wait, so the reference counts as it stands when the load is due.
  if (!sceneLoader)
    throw plat::MissingReferenceError("KelSceneInvokerAfterSeconds: no sceneLoader");
  sceneLoader->Load();
}

}  // namespace tulvane::scenemanagement
