/*
 * Collects log messages in a bounded list and shows the newest in a UI text. Awake starts the
 * capture; each Update takes over what has arrived, open or closed, and rewrites the text only
 * when the panel is open and something has changed since the last listing.
 */
#include "foundation/logviewer/kel_log_viewer.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace tulvane {

PLAT_REGISTER(KelLogViewer);

void KelLogViewer::Declare(plat::TypeBuilder<KelLogViewer>& t) {
  t.Field("panel", &KelLogViewer::panel)
      .Field("text", &KelLogViewer::text)
      .Field("lines", &KelLogViewer::lines)
      .Range(1, 200)
      .Method("Toggle", &KelLogViewer::Toggle);
}

void KelLogViewer::Awake() {
  capture_ = std::make_unique<plat::LogCapture>();
}

bool KelLogViewer::IsOpen() const {
  plat::Object* p = panel.Get();
  return p && p->ActiveSelf();
}

void KelLogViewer::Toggle() {
  if (plat::Object* p = panel.Get()) p->SetActive(!p->ActiveSelf());
  // No real count reaches this value, so the next Update with the panel open rewrites the text
  // even if nothing new was logged.
  shown_ = static_cast<std::size_t>(-1);
}

void KelLogViewer::ToggleIn(plat::World& world) {
  if (auto* viewer = world.FindObjectOfType<KelLogViewer>()) viewer->Toggle();
}

void KelLogViewer::Take() {
  if (!capture_) return;
  for (const auto& e : capture_->Entries()) kept_.push_back(e);
  // A running total is needed because the size of kept_ stays at 200 once full and could no longer
  // show that messages arrived.
  taken_ += capture_->Entries().size();
  capture_->Clear();
  while (kept_.size() > kKept) kept_.pop_front();
}

std::string KelLogViewer::Listing() const {
  std::string out;
  // The lower bound of 1 keeps a negative setting from turning into a huge unsigned count. With
  // 200 kept and 24 lines, the listing starts at index 176.
  std::size_t n = std::min(kept_.size(), static_cast<std::size_t>(std::max(1, lines)));
  for (std::size_t i = kept_.size() - n; i < kept_.size(); ++i) {
    const auto& e = kept_[i];
    // A message cannot restyle the listing: its '<' opens no tag.
    std::string m = e.message;
    // Must come before the colour tags are added, or it would break them too.
    std::replace(m.begin(), m.end(), '<', '[');
    if (e.level == plat::LogLevel::kError)
      m = "<color=#FF6A5A>" + m + "</color>";
    else if (e.level == plat::LogLevel::kWarning)
      m = "<color=#FFD25A>" + m + "</color>";
    out += m;
    if (i + 1 < kept_.size()) out += "\n";
  }
  return out;
}

void KelLogViewer::Update() {
  // A tap of three fingers at once: the third one lands while two are down.
  const auto& touches = plat::Input::Touches();
  // Asking for a touch that began this frame keeps three resting fingers from toggling the panel
  // on every frame.
  if (touches.size() == 3 && std::any_of(touches.begin(), touches.end(), [](const plat::Touch& t) {
        return t.phase == plat::TouchPhase::kBegan;
      }))
    Toggle();
  Take();
  if (!IsOpen() || taken_ == shown_) return;
  shown_ = taken_;
  if (plat::Text* t = text.Get()) t->SetText(Listing());
}

}  // namespace tulvane
