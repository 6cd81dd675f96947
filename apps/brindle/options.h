#pragma once
// Command-line options of the game. Each module's options are added in
// AddOptions; the run reads the filled struct.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace brindle_app {

struct Options {
  bool headless = false;
  long frames = -1;     // stop after this many frames
  double seconds = -1;  // stop after this much unscaled (simulated) time
  std::uint64_t seed = 1;
  int fps = 60;  // headless frame rate
  bool verbose = false;
  bool summary = false;
  std::string scene;               // build name, build index or scene file path
  std::vector<std::string> check;  // files to validate, then exit
  std::string dumpState;           // write the loaded scenes here at exit
  long dumpEvery = 0;              // > 0: dumpState gets one JSON line every N frames instead
  bool dumpHashOnly = false;       // those lines carry the frame and the state hash only
  std::optional<std::uint64_t> shuffleComponents;  // seed of the phase shuffle
  std::string inputFile;           // scripted input to play
  std::string recordFile;          // where to write the session's input
  std::string screenshot;          // write the framebuffer of one frame here (PNG)
  long screenshotFrame = 1;        // the frame to capture, counted from 1
  bool stats = false;              // frame statistics overlay from the start
  bool autopilot = false;          // a player that needs no hands drives the pointer
  std::string prefsPath;           // empty: the user's data folder
  std::string audioOut;            // write what a player would have heard here (WAV)
  std::string voiceLog;            // write the mixer's log of started voices here (JSON)
  bool mute = false;               // silent for this run, whatever the stored switch says
  std::string analyticsFolder;     // events and queue files; empty: the user's data folder
  std::string analyticsEndpoint;   // empty: the analytics settings' endpoint
  int soak = 0;                    // play each level this many times headless, then exit
  std::string soakLevels;          // "A-B": the levels the soak plays (default: all)
};

void AddOptions(CLI::App& app, Options& options);

}  // namespace brindle_app
