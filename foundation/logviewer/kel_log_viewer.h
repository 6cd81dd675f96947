#pragma once
// The on-screen log for developers: the messages logged in this world since
// the viewer was made, newest at the bottom, over everything else. Opened
// and closed with a three-finger tap, or with F2 in a window (the app calls
// ToggleIn). Kept out of a build's scenes by a KelLogViewerInvoker.

#include <deque>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log_capture.h"
#include "platform/core/ref.h"

namespace plat {
class Text;
}

namespace tulvane {

class KelLogViewer : public plat::Component {
  PLAT_COMPONENT(KelLogViewer, plat::Component)
 public:
  static constexpr std::size_t kKept = 200;  // older messages are dropped
  plat::Ref<plat::Object> panel;             // shown while open
  plat::Ref<plat::Text> text;                // the listing
  int lines = 24;                            // how many of the newest it lists

  static void Declare(plat::TypeBuilder<KelLogViewer>& t);

  void Awake() override;
  void Update() override;

  bool IsOpen() const;
  virtual void Toggle();
  // The listing as shown: one line a message, warnings and errors coloured.
  std::string Listing() const;
  // Toggles the first viewer of the world, if it has one.
  static void ToggleIn(plat::World& world);

 private:
  void Take();
  std::unique_ptr<plat::LogCapture> capture_;
  std::deque<plat::LogCapture::Entry> kept_;
  std::size_t taken_ = 0;  // messages taken so far
  std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace tulvane
