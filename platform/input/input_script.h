#pragma once
// Scripted input: pointer events at given frames, the screen size and
// optionally the time of each frame. The file form is in
// docs/input-format.md; the recorder writes the same form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/input/input_state.h"

namespace plat {

struct ScriptedEvent {
  std::uint64_t frame = 1;  // the first frame is 1
  PointerEvent event;
  friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};

struct ScreenSizeChange {
  std::uint64_t frame = 1;
  int width = 0, height = 0;
  friend bool operator==(const ScreenSizeChange&, const ScreenSizeChange&) = default;
};

struct InputScript {
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<ScriptedEvent> events;  // by frame, in order within a frame
  std::vector<ScreenSizeChange> resizes;
  std::vector<double> frameTimes;  // unscaled seconds of frames 1, 2, ...

  // The frame time of `frame`, when the script has one.
  std::optional<double> FrameTime(std::uint64_t frame) const;
  std::uint64_t LastFrame() const;

  // Errors name what is wrong and where.
  static InputScript FromJson(const Json& j);
  static InputScript Load(const std::string& path);
  Json ToJson() const;
  void Save(const std::string& path) const;
};

// Feeds a script into the raw input of the current world, frame by frame.
class InputPlayer {
 public:
  explicit InputPlayer(InputScript script) : script_(std::move(script)) {}
  const InputScript& Script() const { return script_; }
  // Writes the events (and size changes) of `frame` into the raw state.
  void Feed(std::uint64_t frame, InputState& raw);

 private:
  InputScript script_;
  std::size_t nextEvent_ = 0;
  std::size_t nextResize_ = 0;
  bool started_ = false;
};

// Keeps what the raw input received each frame, with the frame times.
class InputRecorder {
 public:
  // Before Input::BeginFrame of `frame`: takes the queued events.
  void Capture(std::uint64_t frame, double frameTime, const InputState& raw);
  const InputScript& Script() const { return script_; }

 private:
  InputScript script_;
  bool started_ = false;
};

// What the app's frame loop uses: plays a script and records, either or
// both, around the frame.
class InputSession {
 public:
  void Play(const std::string& path);
  void Play(InputScript script);
  void Record(std::string path);
  bool Recording() const { return recording_; }
  // Before World::Tick: feeds the script's events for the next frame, records
  // what came in and turns it into the frame's input. Returns the frame time
  // to tick with: the script's, when it has one, else `defaultFrameTime`.
  double BeginFrame(double defaultFrameTime);
  std::uint64_t Frame() const { return frame_; }
  const InputRecorder& Recorder() const { return recorder_; }
  // Writes the recording, when one was asked for.
  void Finish();

 private:
  std::optional<InputPlayer> player_;
  InputRecorder recorder_;
  bool recording_ = false;
  std::string recordPath_;
  std::uint64_t frame_ = 0;
};

}  // namespace plat
