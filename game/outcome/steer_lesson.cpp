/*
 * Runs the steering lesson in place of the start screen until the player closes it. Awake either
 * shuts the tutorial, when the stored flag is set, or hides the start screen, fills in the texts
 * and listens for the closing. WhenClosed then stores the flag and shows the start screen again.
 */
#include "game/outcome/steer_lesson.h"

#include "foundation/prefs/kel_prefs.h"
#include "game/outcome/ui_management.h"
#include "platform/core/error.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(SteerLesson);

void SteerLesson::Declare(plat::TypeBuilder<SteerLesson>& t) {
  t.Field("tutorial", &SteerLesson::tutorial)
      .Field("ui", &SteerLesson::ui)
      .Field("titleText", &SteerLesson::titleText)
      .Field("initialText", &SteerLesson::initialText)
      .Field("lastText", &SteerLesson::lastText);
}

void SteerLesson::Awake() {
  if (!tutorial) throw plat::MissingReferenceError("SteerLesson: no tutorial");
  if (tulvane::data::KelPrefs::GetBool(kShownKey, false)) {
    tutorial->Obj().SetActive(false);
    // Leaves closedToken_ at 0, so OnDestroy has no listener to remove.
    return;
  }
  if (ui && ui->startUI) ui->startUI->SetActive(false);
  tutorial->SetTitleText(titleText);
  tutorial->SetInitialInfoText(initialText);
  tutorial->SetLastInfoText(lastText);
  closedToken_ = tutorial->OnClosed.Add([this] { WhenClosed(); });
  // Activated last, once the texts and the listener are in place.
  if (!tutorial->Obj().ActiveSelf()) tutorial->Obj().SetActive(true);
}

void SteerLesson::OnDestroy() {
  // The listener captures this, so it must not outlive the component.
  if (auto* t = tutorial.Get(); t && closedToken_) t->OnClosed.Remove(closedToken_);
}

bool SteerLesson::IsShowing() const {
  return tutorial && tutorial->Obj().ActiveInHierarchy();
}

void SteerLesson::WhenClosed() {
  tulvane::data::KelPrefs::SetBool(kShownKey, true);
  if (ui && ui->startUI) ui->startUI->SetActive(true);
}

}  // namespace tulvane::brindle
