/*
 * Switches the object's own active flag; Toggle reads that flag and not the state of its parents.
 */
#include "platform/ui/panel_visibility.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

namespace plat {

PLAT_REGISTER(PanelVisibility);

void PanelVisibility::Show() {
  Obj().SetActive(true);
}
void PanelVisibility::Hide() {
  Obj().SetActive(false);
}
void PanelVisibility::Toggle() {
  Obj().SetActive(!Obj().ActiveSelf());
}

}  // namespace plat
