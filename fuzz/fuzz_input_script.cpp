// Input scripts: any text is read as an input script. One that reads
// writes and reads back as itself, and plays frame by frame into a world
// while being recorded; a script played to its end records the same
// pointer events. A bad script may be refused with an error; nothing may
// crash, hang or leak.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/core/error.h"
#include "platform/core/world.h"
#include "platform/input/input_script.h"

namespace {

// Frames played at most; later events are read but not played.
constexpr std::uint64_t kMaxFrames = 240;

bool SameEvents(const plat::InputScript& a, const plat::InputScript& b) {
  return a.events == b.events;
}

void ReadPlayAndRecord(const plat::Json& file) {
  plat::InputScript script;
  try {
    script = plat::InputScript::FromJson(file);
  } catch (const plat::Error&) {
    return;  // refused, with its message
  }
  const plat::Json written = script.ToJson();
  plat::InputScript again;
  try {
    again = plat::InputScript::FromJson(written);
  } catch (const plat::Error& e) {
    brindle_fuzz::Broken(std::string("a written script does not read: ") + e.what() + ": " + written.dump());
  }
  brindle_fuzz::Check(again.screenWidth == script.screenWidth && again.screenHeight == script.screenHeight &&
                          SameEvents(again, script) && again.resizes == script.resizes &&
                          again.frameTimes == script.frameTimes,
                      "a script read back differs: " + written.dump());

  plat::World world;
  plat::InputSession session;
  session.Play(script);
  session.Record("");
  const std::uint64_t frames = std::min(script.LastFrame(), kMaxFrames);
  for (std::uint64_t f = 0; f < frames; ++f) world.Tick(session.BeginFrame(1.0 / 60.0));
  if (script.LastFrame() <= kMaxFrames)
    brindle_fuzz::Check(SameEvents(session.Recorder().Script(), script),
                        "a played script records other events");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brindle_fuzz::InitProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::Json file = plat::Json::parse(brindle_fuzz::Text(data, size), nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded()) return 0;
  ReadPlayAndRecord(file);
  return 0;
}
