#include "game/outcome/gameplay_ui.h"

#include "platform/core/error.h"
#include "platform/core/type_builder.h"

namespace tulvane::brindle {

PLAT_REGISTER(GameplayUI);

void GameplayUI::Awake() {
  const auto& children = Tf().Children();
  if (children.empty())
    throw plat::MissingReferenceError("GameplayUI on '" + Obj().Path() + "' has no child label");
  levelText = children.front()->Obj().GetComponentInChildren<plat::Text>(true);
}

void GameplayUI::OnEnable() {
  // The scene the label belongs to: a level loaded beside the boot scene is
  // enabled before it is made the active one, and must still show its own name.
  plat::Scene* own = Obj().GetScene();
  plat::Scene* active = own ? own : GetWorld().ActiveScene();
  levelName = active ? active->Name() : std::string();
  plat::Text* text = levelText.Get();
  if (!text)
    throw plat::MissingReferenceError("GameplayUI on '" + Obj().Path() + "' has no text label");
  text->SetText(levelName);
}

}  // namespace tulvane::brindle
