/*
 * Reads, writes, plays back and records scripted input. FromJson checks a script and splits it
 * into pointer events, resizes and frame times; ToJson merges them again. InputPlayer pushes a
 * script's entries into the raw queue, and InputRecorder copies that queue into a new script.
 * InputSession joins the two: each BeginFrame counts the frame, feeds the player, captures, and
 * then lets Input consume the queue. That order matters, since the queue is empty once Input has
 * run.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/content_file.h"
#include "platform/core/error.h"
#include "platform/input/input.h"
#include "platform/screen/screen.h"

namespace plat {
namespace {

const char* TypeName(PointerEventType t) {
  switch (t) {
    case PointerEventType::kDown:
      return "down";
    case PointerEventType::kMove:
      return "move";
    case PointerEventType::kUp:
      return "up";
    case PointerEventType::kCancel:
      return "cancel";
  }
  // Reached by a value outside the enum.
  return "move";
}

// Frames count from 1 because frame times are looked up at index frame - 1.
std::uint64_t ReadFrame(const Json& e, const std::string& where) {
  if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 1)
    throw Error(where + ": \"frame\" must be an integer of at least 1");
  return e["frame"].get<std::uint64_t>();
}

float ReadNumber(const Json& e, const char* key, const std::string& where) {
  if (!e.contains(key) || !e[key].is_number())
    throw Error(where + ": \"" + key + "\" must be a number");
  return e[key].get<float>();
}

// Larger than any screen, small enough that width * height fits an int.
constexpr long long kMaxScreenSize = 32768;

// The tests run left to right, so no number is read before the key is known to hold an integer. At
// the limit, 32768 * 32768 is 1073741824, still below the int maximum of 2147483647.
int ReadSize(const Json& e, const char* key, const std::string& where) {
  // An unsigned number beyond the signed range reads back negative: test both.
  if (!e.contains(key) || !e[key].is_number_integer() || (e[key].is_number_unsigned() &&
       e[key].get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxScreenSize)) ||
      e[key].get<long long>() < 1 || e[key].get<long long>() > kMaxScreenSize)
    throw Error(where + ": \"" + key + "\" must be an integer from 1 to " + std::to_string(kMaxScreenSize));
  return e[key].get<int>();
}

}  // namespace

// Frame 1 reads index 0. Past the end of the list there is no value, and InputSession keeps the
// caller's default time.
std::optional<double> InputScript::FrameTime(std::uint64_t frame) const {
  if (frame < 1 || frame > frameTimes.size()) return std::nullopt;
  return frameTimes[frame - 1];
}

// The highest frame that anything in the script refers to; 0 for a script with no events, resizes
// or frame times. Three frame times alone give 3.
std::uint64_t InputScript::LastFrame() const {
  std::uint64_t last = frameTimes.size();
  for (auto& e : events) last = std::max(last, e.frame);
  for (auto& r : resizes) last = std::max(last, r.frame);
  return last;
}

// Parts missing from the object keep the struct's defaults, so an empty object is a valid script
// of a 1080 by 1920 screen without events. The first bad value throws, and no partial script is
// returned.
InputScript InputScript::FromJson(const Json& j) {
  if (!j.is_object()) throw Error("input script: expected an object");
  InputScript s;
  if (j.contains("screen")) {
    const Json& sc = j["screen"];
    if (!sc.is_object()) throw Error("input script: \"screen\" must be an object");
    s.screenWidth = ReadSize(sc, "width", "input script: screen");
    s.screenHeight = ReadSize(sc, "height", "input script: screen");
  }
  if (j.contains("frameTimes")) {
    const Json& ft = j["frameTimes"];
    if (!ft.is_array()) throw Error("input script: \"frameTimes\" must be an array");
    for (std::size_t i = 0; i < ft.size(); ++i) {
      if (!ft[i].is_number() || ft[i].get<double>() < 0)
        throw Error("input script: frameTimes[" + std::to_string(i) +
                    "] must be a number of at least 0");
      s.frameTimes.push_back(ft[i].get<double>());
    }
  }
  if (j.contains("events")) {
    const Json& ev = j["events"];
    if (!ev.is_array()) throw Error("input script: \"events\" must be an array");
    // Pointer events and resizes share this check. Equal frames pass, but a step back would break
    // Feed, which stops at the first entry of a later frame and would deliver an earlier one
    // behind it too late.
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < ev.size(); ++i) {
      const Json& e = ev[i];
      std::string where = "input script: events[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("type") || !e["type"].is_string())
        throw Error(where + ": expected an object with a \"type\"");
      std::uint64_t frame = ReadFrame(e, where);
      if (frame < previous) throw Error(where + ": frames must not go back");
      previous = frame;
      std::string type = e["type"].get<std::string>();
      if (type == "resize") {
        // Resizes go to a list of their own, so their place among the pointer events of the same
        // frame is not kept; Feed and ToJson both put them first.
        s.resizes.push_back({frame, ReadSize(e, "width", where), ReadSize(e, "height", where)});
        continue;
      }
      ScriptedEvent se;
      se.frame = frame;
      if (type == "down")
        se.event.type = PointerEventType::kDown;
      else if (type == "move")
        se.event.type = PointerEventType::kMove;
      else if (type == "up")
        se.event.type = PointerEventType::kUp;
      else if (type == "cancel")
        se.event.type = PointerEventType::kCancel;
      else
        throw Error(where + ": unknown type '" + type + "'");
      se.event.position = {ReadNumber(e, "x", where), ReadNumber(e, "y", where)};
      // Checked before value(), which would throw the JSON library's own exception for a
      // non-string instead of an Error naming the event.
      if (e.contains("source") && !e["source"].is_string())
        throw Error(where + ": \"source\" must be \"mouse\" or \"touch\"");
      std::string source = e.value("source", std::string("mouse"));
      if (source == "mouse")
        se.event.source = PointerSource::kMouse;
      else if (source == "touch")
        se.event.source = PointerSource::kTouch;
      else
        throw Error(where + ": unknown source '" + source + "'");
      if (e.contains("id")) {
        const Json& id = e["id"];
        // The parser stores non-negative integers as unsigned, so these are compared unsigned; a
        // huge one can't wrap into the int range. Negative ids take the signed branch.
        bool fits = id.is_number_unsigned()
                        ? id.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                        : id.is_number_integer() && id.get<long long>() >= INT_MIN && id.get<long long>() <= INT_MAX;
        if (!fits) throw Error(where + ": \"id\" must be an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
        se.event.id = e["id"].get<int>();
      }
      s.events.push_back(se);
    }
  }
  return s;
}

InputScript InputScript::Load(const std::string& path) {
  std::optional<std::string> text = ReadContentFile(path, path);
  if (!text) throw Error(path + ": cannot read the input script");
  Json j = ParseContentJson(*text, path);
  // FromJson doesn't know the file, so its errors get the path put in front here.
  try {
    return FromJson(j);
  } catch (const Error& e) {
    throw Error(path + ": " + e.what());
  }
}

Json InputScript::ToJson() const {
  Json j;
  j["screen"] = {{"width", screenWidth}, {"height", screenHeight}};
  Json ev = Json::array();
  std::size_t r = 0;
  // Merges two lists sorted by frame. The loop takes one extra turn past the last event, with the
  // largest frame number, to write the resizes that are left. Resizes at 2 and 9 with events at 2
  // and 5 come out as resize 2, event 2, event 5, resize 9, an order FromJson accepts.
  for (std::size_t i = 0; i <= events.size(); ++i) {
    std::uint64_t frame = i < events.size() ? events[i].frame : UINT64_MAX;
    for (; r < resizes.size() && resizes[r].frame <= frame; ++r)
      ev.push_back({{"frame", resizes[r].frame},
                    {"type", "resize"},
                    {"width", resizes[r].width},
                    {"height", resizes[r].height}});
    if (i == events.size()) break;
    const ScriptedEvent& e = events[i];
    Json o = {{"frame", e.frame},
              {"type", TypeName(e.event.type)},
              {"x", e.event.position.x},
              {"y", e.event.position.y}};
    // Mouse and id 0 are what FromJson assumes when the keys are absent, so they are left out.
    if (e.event.source == PointerSource::kTouch) o["source"] = "touch";
    if (e.event.id != 0) o["id"] = e.event.id;
    ev.push_back(std::move(o));
  }
  j["events"] = std::move(ev);
  if (!frameTimes.empty()) j["frameTimes"] = frameTimes;
  return j;
}

void InputScript::Save(const std::string& path) const {
  std::ofstream out(path);
  if (!out) throw Error(path + ": cannot write the input recording");
  out << ToJson().dump(1) << "\n";
  out.flush();  // a full disk shows only when the buffer goes out
  if (!out) throw Error(path + ": write failed");
}

// --- Player and recorder ----------------------------------------------------

void InputPlayer::Feed(std::uint64_t frame, InputState& raw) {
  // The starting size is set on the first Feed, not on construction, and before any resize so that
  // a resize at frame 1 wins.
  if (!started_) {
    started_ = true;
    Screen::SetSize(script_.screenWidth, script_.screenHeight);
  }
  for (; nextResize_ < script_.resizes.size() && script_.resizes[nextResize_].frame <= frame;
       ++nextResize_)
    Screen::SetSize(script_.resizes[nextResize_].width, script_.resizes[nextResize_].height);
  // The test is <=, not ==, so entries of frames that were never fed are delivered late rather
  // than blocking the ones behind them.
  for (; nextEvent_ < script_.events.size() && script_.events[nextEvent_].frame <= frame;
       ++nextEvent_)
    raw.Push(script_.events[nextEvent_].event);
}

// Reads the new events without taking them. Events held back from an earlier frame are not in
// Queued(), so none is recorded twice.
void InputRecorder::Capture(std::uint64_t frame, double frameTime, const InputState& raw) {
  int w = Screen::Width(), h = Screen::Height();
  if (!started_) {
    started_ = true;
    script_.screenWidth = w;
    script_.screenHeight = h;
  } else {
    // The size last written is the latest resize or, before any, the starting size; a resize is
    // added when the screen differs from it.
    int lastW = script_.resizes.empty() ? script_.screenWidth : script_.resizes.back().width;
    int lastH = script_.resizes.empty() ? script_.screenHeight : script_.resizes.back().height;
    if (w != lastW || h != lastH) script_.resizes.push_back({frame, w, h});
  }
  // Synthetic mouse events are dropped by Input as well, and the file form has no flag for them:
  // once recorded, they would play back as real presses.
  for (const PointerEvent& e : raw.Queued())
    if (!(e.synthetic && e.source == PointerSource::kMouse)) script_.events.push_back({frame, e});
  // Skipped frames are filled with 0, so a first capture at frame 3 gives {0, 0, time}. frame must
  // be at least 1 for the index below.
  if (script_.frameTimes.size() < frame) script_.frameTimes.resize(frame, 0.0);
  script_.frameTimes[frame - 1] = frameTime;
}

void InputSession::Play(const std::string& path) {
  Play(InputScript::Load(path));
}
void InputSession::Play(InputScript script) {
  player_.emplace(std::move(script));
}

// With an empty path the recording stays in memory, readable through Recorder(), and Finish writes
// nothing.
void InputSession::Record(std::string path) {
  recording_ = true;
  recordPath_ = std::move(path);
}

double InputSession::BeginFrame(double defaultFrameTime) {
  ++frame_;
  InputState& raw = Input::Raw();
  double dt = defaultFrameTime;
  if (player_) {
    player_->Feed(frame_, raw);
    // Replaced before Capture, so a recording made during playback stores the time the frame
    // really used.
    if (auto t = player_->Script().FrameTime(frame_)) dt = *t;
  }
  // Runs after Feed, so played events are recorded along with those a backend pushed.
  if (recording_) recorder_.Capture(frame_, dt, raw);
  Input::BeginFrame(static_cast<float>(dt));
  return dt;
}

void InputSession::Finish() {
  if (recording_ && !recordPath_.empty()) recorder_.Script().Save(recordPath_);
}

}  // namespace plat
