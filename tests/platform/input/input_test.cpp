/*
 * Checks how pointer events become per-frame input state, and that scripted and recorded sessions
 * reproduce it. Events come from a JSON script or are pushed into Input::Raw(); starting a frame
 * applies them, and components then read the result while the world ticks. The frame must
 * therefore begin before World::Tick(), which also takes its time step from the session. Input,
 * screen size and time scale are reached through static functions and not through a World, so the
 * tests set what they depend on. The last test plays a small game live, replays its recording in a
 * second world and compares the poses exactly.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input_script.h"
#include "platform/screen/screen.h"

namespace {
using namespace plat;

// Notes, each frame, what the primary pointer did.
class PointerLog : public Component {
  PLAT_COMPONENT(PointerLog, Component)
 public:
  struct Entry {
    // A press sets down and held together, held stays true until the release, and the frame of the
    // release has up without held.
    bool down, held, up;
    Vec2 position;
  };
  // Entry i belongs to frame i + 1, because scripts number their frames from 1.
  std::vector<Entry> frames;
  void Update() override {
    frames.push_back({Input::PointerDown(), Input::PointerHeld(), Input::PointerReleased(),
                      Input::PointerPosition()});
  }
};

InputScript Script(const char* json) {
  return InputScript::FromJson(Json::parse(json));
}

// Returns a copy of the log, since the component goes away with the local world. BeginFrame() is
// an argument of Tick(), so the events of a frame are applied before any Update() reads them.
std::vector<PointerLog::Entry> RunScript(const InputScript& script, int frames, float timeScale) {
  World w;
  auto* log = w.CreateObject("Log")->AddComponent<PointerLog>();
  Time::SetTimeScale(timeScale);
  InputSession session;
  session.Play(script);
  for (int i = 0; i < frames; ++i) w.Tick(session.BeginFrame(1.0 / 60));
  return log->frames;
}

TEST(Input, PointerDownHeldReleasedInTheRightFramesAlsoAtTimeScaleZero) {
  auto script = Script(R"({"screen":{"width":720,"height":1280},"events":[
      {"frame":2,"type":"down","x":100,"y":200},
      {"frame":3,"type":"move","x":150,"y":200},
      {"frame":5,"type":"up","x":160,"y":210}]})");
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    auto f = RunScript(script, 6, scale);
    // Six entries are expected at scale 0 as well: Update() has to keep running while the game is
    // paused, or a press could not resume it.
    ASSERT_EQ(f.size(), 6u);
    const bool down[] = {false, true, false, false, false, false};
    // Frame 4 has no event of its own, yet the pointer is still held from the press in frame 2.
    const bool held[] = {false, true, true, true, false, false};
    const bool up[] = {false, false, false, false, true, false};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(f[i].down, down[i]) << "frame " << i + 1;
      EXPECT_EQ(f[i].held, held[i]) << "frame " << i + 1;
      EXPECT_EQ(f[i].up, up[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(f[2].position, Vec2(150, 200));
    // Frame 6 has no events either; the position stays where the pointer was released.
    EXPECT_EQ(f[5].position, Vec2(160, 210));
  }
}

TEST(Input, ATapWithinOneFrameIsSeenInTwoFrames) {
  auto f = RunScript(Script(R"({"events":[{"frame":1,"type":"down","x":1,"y":1},
                                     {"frame":1,"type":"up","x":1,"y":1}]})"),
                     3, 1);
  EXPECT_TRUE(f[0].down);
  // Both events carry frame 1, but the release is put off to frame 2, so that code polling once
  // per frame sees the press and the release separately.
  EXPECT_FALSE(f[0].up);
  EXPECT_TRUE(f[1].up);
  EXPECT_FALSE(f[2].held);
}

TEST(Input, TouchesHavePhasesAndAreNotCountedTwiceWithSyntheticMouse) {
  World w;
  InputState& raw = Input::Raw();
  auto frame = [&](float dt) { Input::BeginFrame(dt); };
  raw.PointerDown({10, 10}, PointerSource::kTouch, 7);
  // The last field marks this as the mouse copy of the touch above. It must neither add a second
  // touch nor disturb the primary pointer.
  raw.Push({PointerEventType::kDown, PointerSource::kMouse, 0, {10, 10}, true});  // synthetic
  frame(0.02f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_TRUE(Input::PointerDown());

  raw.PointerMove({30, 10}, PointerSource::kTouch, 7);
  raw.Push({PointerEventType::kMove, PointerSource::kMouse, 0, {30, 10}, true});
  frame(0.02f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 0));
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.02f);
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(30, 10));

  // No event arrives in this frame, so the finger is still down but its phase and delta must not
  // carry over from the move.
  frame(0.02f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kStationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0));

  raw.PointerUp({30, 10}, PointerSource::kTouch, 7);
  raw.Push({PointerEventType::kUp, PointerSource::kMouse, 0, {30, 10}, true});
  frame(0.02f);
  // A lifted finger stays in the list for this one frame, so that its end can be seen, and is gone
  // in the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_TRUE(Input::PointerReleased());
  frame(0.02f);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_THROW(Input::GetTouch(0), Error);
}

TEST(InputScript, RefusesMalformedScripts) {
  // Each string is well-formed JSON, so the refusal has to come from the script's own checks:
  // frames start at 1 and never go back, types and sources must be known names, coordinates must
  // be numbers, a screen needs a width above zero, and frame times cannot be negative.
  const char* bad[] = {
      R"({"events":[{"frame":0,"type":"down","x":1,"y":1}]})",
      R"({"events":[{"frame":2,"type":"down","x":1,"y":1},{"frame":1,"type":"up","x":1,"y":1}]})",
      R"({"events":[{"frame":1,"type":"jump","x":1,"y":1}]})",
      R"({"events":[{"frame":1,"type":"down","x":"a","y":1}]})",
      R"({"events":[{"frame":1,"type":"down","x":1,"y":1,"source":"pen"}]})",
      R"({"events":[{"frame":1,"type":"down","x":1,"y":1,"source":4}]})",
      R"({"events":[{"frame":1,"type":"down","x":1,"y":1,"source":null}]})",
      R"({"screen":{"width":0,"height":10}})",
      R"({"frameTimes":[0.1,-1]})",
  };
  for (const char* s : bad) EXPECT_THROW(Script(s), Error) << s;
}

// Steers by the pointer and pauses the game on release: a small game whose
// state depends on the input and the frame times.
class Steerer : public Component {
  PLAT_COMPONENT(Steerer, Component)
 public:
  void Update() override {
    if (Input::PointerDown()) {
      Tf().Rotate(Vec3(0, 15, 0));
      // A release sets the scale to 0, so without this the game would stay frozen after the first
      // one.
      if (Time::TimeScale() == 0) Time::SetTimeScale(1);
    }
    if (Input::PointerHeld()) {
      // Runs from -0.5 at the left edge to 0.5 at the right: x = 700 on a width of 800 gives
      // 0.375. The result depends on the screen width, so a replay needs the recorded size too.
      float steer = (Input::PointerPosition().x - Screen::Width() * 0.5f) / Screen::Width();
      Tf().Translate(Vec3(steer, 0, 1) * Time::DeltaTime());
    }
    if (Input::PointerReleased()) Time::SetTimeScale(0);
  }
};

struct Pose {
  std::string path;
  Vec3 position;
  Quat rotation;
};

std::vector<Pose> Dump(World& w) {
  std::vector<Pose> out;
  // Returning true keeps the visit going. Both runs build their objects in the same order, so
  // equal indices can be compared.
  w.VisitObjects(true, [&](Object& o) {
    out.push_back({o.Path(), o.Tf().Position(), o.Tf().Rotation()});
    return true;
  });
  return out;
}

void BuildGame(World& w) {
  Object* racer = w.CreateObject("Racer");
  racer->AddComponent<Steerer>();
  // As a child set off from its parent, it also turns a wrong rotation of the racer into a wrong
  // position.
  Object* child = w.CreateObject("Plow", &racer->Tf());
  child->Tf().SetLocalPosition({0, 0, 1});
  w.CreateObject("Ground");
}

TEST(InputRecording, ReplayGivesTheSameState) {
  auto file = (std::filesystem::temp_directory_path() / "brindle_record_test.json").string();
  std::vector<Pose> live, replay;
  {
    World w;
    BuildGame(w);
    InputSession session;
    session.Record(file);
    Screen::SetSize(800, 600);
    // Uneven frame times, as a live window would give.
    for (int f = 1; f <= 90; ++f) {
      InputState& raw = Input::Raw();
      if (f == 5) raw.PointerDown({700, 100});
      if (f > 5 && f < 30) raw.PointerMove({700.0f - 10.5f * f, 100});
      if (f == 30) raw.PointerUp({300, 100});
      if (f == 40) raw.PointerDown({100, 100}, PointerSource::kTouch, 3);
      if (f == 41) raw.PointerMove({120, 100}, PointerSource::kTouch, 3);
      if (f == 60) raw.PointerUp({120, 100}, PointerSource::kTouch, 3);
      if (f == 70) raw.PointerDown({500, 300});
      // The touch from frame 40 is still held here, so the same x = 120 steers by -0.35 before the
      // change and by -0.38 after it. The replay never sets the size itself.
      if (f == 50) Screen::SetSize(1000, 600);
      // Events are pushed before this call so that they count for frame f. The steps vary from
      // 0.010 to 0.016 seconds.
      w.Tick(session.BeginFrame(0.01 + 0.001 * (f % 7)));
    }
    // The recording must be finished before the second session opens the file.
    session.Finish();
    live = Dump(w);
  }
  {
    World w;
    BuildGame(w);
    InputSession session;
    session.Play(file);
    for (int f = 1; f <= 90; ++f) w.Tick(session.BeginFrame(1.0 / 30));  // recorded times win
    replay = Dump(w);
  }
  ASSERT_EQ(live.size(), replay.size());
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(live[i].path, replay[i].path);
    // Compared without a tolerance, so the file must keep times and positions precisely enough to
    // give identical floats.
    EXPECT_EQ(live[i].position, replay[i].position) << live[i].path;
    EXPECT_EQ(live[i].rotation, replay[i].rotation) << live[i].path;
  }
  // The run really moved, paused and resumed.
  EXPECT_GT(glm::length(live[0].position), 0.1f);
  std::filesystem::remove(file);
}

}  // namespace
