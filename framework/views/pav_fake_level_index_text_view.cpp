/*
 * Writes the stored level number into a text and can take it away after a set time. Show reads the
 * record, fills and activates the label and, for a positive durationToHide, starts a timer that
 * calls Hide, which deactivates the label and disposes of the timer.
 */
#include "framework/views/pav_fake_level_index_text_view.h"

#include <string>

#include "foundation/prefs/kel_enum_ext.h"
#include "framework/level/pav_level_info_entity.h"
#include "framework/level/pav_pref_keys.h"
#include "platform/bus/timer.h"
#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

namespace tulvane::hypercasual {

PLAT_REGISTER(PavFakeLevelIndexTextView);

void PavFakeLevelIndexTextView::Declare(plat::TypeBuilder<PavFakeLevelIndexTextView>& t) {
  t.Field("durationToHide", &PavFakeLevelIndexTextView::durationToHide)
      .Range(0, 3600)
      .Field("txtFakeLevelIndex", &PavFakeLevelIndexTextView::txtFakeLevelIndex)
      .Method("Hide", &PavFakeLevelIndexTextView::Hide)
      .Method("Show", &PavFakeLevelIndexTextView::Show);
}

std::int32_t PavFakeLevelIndexTextView::DisplayedLevel() {
  std::optional<PavLevelInfoEntity> info =
      data::KelEnumExt::GetObject<PavLevelInfoEntity>(PavPrefKeys::LevelInfo);
  // Nothing stored is the first level, which the player sees as "Level 1"
  // (not "Level 0").
  return info ? info->FakeLevelIndex : 0;
}

plat::Text* PavFakeLevelIndexTextView::Label() {
  // An unset field falls back to the text on the same object, and the result is stored so that
  // later calls skip the lookup.
  if (!txtFakeLevelIndex.Get()) txtFakeLevelIndex = GetComponent<plat::Text>();
  return txtFakeLevelIndex.Get();
}

void PavFakeLevelIndexTextView::Show() {
  if (plat::Text* t = Label()) {
    // A stored index of 4 reads "Level 5".
    t->SetText("Level " + std::to_string(DisplayedLevel() + 1));
    t->Obj().SetActive(true);
  }
  // With 0 or less no timer starts and the label stays up.
  if (durationToHide > 0)
    disposables.Add(plat::Timer::Once(static_cast<float>(durationToHide), [this] { Hide(); }));
}

void PavFakeLevelIndexTextView::Hide() {
  if (plat::Text* t = Label()) t->Obj().SetActive(false);
  disposables.Dispose();
}

}  // namespace tulvane::hypercasual
