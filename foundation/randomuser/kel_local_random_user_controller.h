#pragma once
// The offline stand-in for the random-user client: pictures picked from a
// list of images shipped with the game (asset paths), so nothing needs the
// network. Picks follow the engine's seeded generator.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace tulvane::randomuserapi {

class KelLocalRandomUserController : public plat::Component {
  PLAT_COMPONENT(KelLocalRandomUserController, plat::Component)
 public:
  using OnGet = std::function<void(const std::string&)>;
  using OnError = std::function<void(const std::string&)>;

  std::vector<std::string> avatars;  // image asset paths
  bool IsGetRandomUserPictureRoutineCancelled = false;

  static void Declare(plat::TypeBuilderFor<KelLocalRandomUserController> auto& t) {
    t.Field("avatars", &KelLocalRandomUserController::avatars);
  }

  // Delivers a random avatar to onGet each pass, waiting `waitSeconds` of
  // game time between passes; -1 waits one frame. An empty list reaches
  // onError and ends the routine.
  virtual plat::Routine GetRandomUserPictureRoutine(OnGet onGet, OnError onError = {},
                                                    float waitSeconds = 0.25f);
};

}  // namespace tulvane::randomuserapi
