// The on-screen log: closed at first, opened by a three-finger tap, listing
// the world's messages with warnings and errors coloured and markup in a
// message kept from styling the listing.

#include <gtest/gtest.h>

#include "foundation/logviewer/kel_log_viewer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace {
using namespace plat;

TEST(LogViewer, ThreeFingerTapOpensTheListingOfTheWorldsLog) {
  World w;
  Object* o = w.CreateObject("Log Viewer");
  Object* panel = w.CreateObject("Panel", &o->Tf());
  panel->SetActive(false);
  auto* text = panel->AddComponent<Text>();
  auto* viewer = o->AddComponent<tulvane::KelLogViewer>();
  viewer->panel = panel;
  viewer->text = text;
  auto frame = [&] {
    Input::BeginFrame(1.0f / 60);
    w.Tick(1.0 / 60);
  };
  Log::Warning("low <b>fuel</b>");
  Log::Error("no level scenes");
  frame();
  EXPECT_FALSE(viewer->IsOpen());
  Input::Raw().PointerDown({10, 10}, PointerSource::kTouch, 1);
  Input::Raw().PointerDown({20, 10}, PointerSource::kTouch, 2);
  frame();
  EXPECT_FALSE(viewer->IsOpen()) << "two fingers are not enough";
  Input::Raw().PointerDown({30, 10}, PointerSource::kTouch, 3);
  frame();
  ASSERT_TRUE(viewer->IsOpen());
  EXPECT_EQ(text->text,
            "<color=#FFD25A>low [b>fuel[/b></color>\n<color=#FF6A5A>no level scenes</color>");
  frame();
  EXPECT_TRUE(viewer->IsOpen()) << "fingers held down tap once";
  viewer->Toggle();
  EXPECT_FALSE(viewer->IsOpen());
  EXPECT_EQ(w.ErrorCount(), 0);
}

}  // namespace
