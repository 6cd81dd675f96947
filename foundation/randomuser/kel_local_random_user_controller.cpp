/*
 * Hands out image paths from avatars in a loop, pausing between passes; the routine ends on a
 * cancel or when the list is empty.
 */
#include "foundation/randomuser/kel_local_random_user_controller.h"

#include "platform/core/random.h"
#include "platform/core/type_builder.h"

namespace tulvane::randomuserapi {

PLAT_REGISTER(KelLocalRandomUserController);

plat::Routine KelLocalRandomUserController::GetRandomUserPictureRoutine(OnGet onGet,
                                                                        OnError onError,
                                                                        float waitSeconds) {
  // The flag is shared by the component's routines, and a cancel set before this point is cleared.
  IsGetRandomUserPictureRoutineCancelled = false;
  for (bool first = true;; first = false) {
    if (!first) {
      // Without a pause the loop would never give the frame back.
      if (waitSeconds <= 0)
        co_await plat::NextFrame{};
      else
        co_await plat::WaitForSeconds{waitSeconds};
    }
    if (IsGetRandomUserPictureRoutineCancelled) co_return;
    // Tested on every pass, since the list can change during a pause.
    if (avatars.empty()) {
      if (onError) onError("KelLocalRandomUserController: the avatar list is empty");
      co_return;
    }
    int index = plat::Random::Range(0, static_cast<int>(avatars.size()));
    if (onGet) onGet(avatars[static_cast<std::size_t>(index)]);
    // Lets onGet end the loop by setting the flag, without a further pause.
    if (IsGetRandomUserPictureRoutineCancelled) co_return;
  }
}

}  // namespace tulvane::randomuserapi
