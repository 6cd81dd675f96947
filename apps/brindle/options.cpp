/*
 * Ties each command-line option to a field of Options. The fields are bound by reference, so the
 * struct must outlive the parse, and a field whose option is absent keeps its initialiser, which
 * main reads as "not given". Checks attached here see one option at a time and fail inside
 * app.parse, which main turns into exit code 2. Rules that span several options, or need a file's
 * contents, are applied in main afterwards.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include "option_checks.h"

namespace brindle_app {

void AddOptions(CLI::App& app, Options& o) {
  app.add_flag("--headless", o.headless, "Run without a window, on a simulated clock");
  // 0 is accepted and ends the loop before the first tick; the unset -1 leaves the length to
  // --seconds or main's defaults.
  app.add_option("--frames", o.frames, "Stop after N frames")->check(CheckFrames, "FRAMES");
  app.add_option("--seconds", o.seconds,
                 "Stop after S seconds of unscaled time (simulated when headless)")
      ->check(CheckSeconds, "SECONDS");
  app.add_option("--seed", o.seed, "Seed of the game's random generator")->check(CheckSeed, "SEED");
  // The lower bound keeps main's 1.0 / fps from dividing by zero. The upper one is the rate
  // kMaxRunFrames is computed with, so the two must change together.
  app.add_option("--fps", o.fps, "Headless frame rate")->check(CLI::Range(1, 1000));
  app.add_flag("--verbose", o.verbose, "Log information and debug messages");
  // Only the file's existence is checked here; main loads it later and, if no length was given,
  // runs to its last frame.
  app.add_option("--input", o.inputFile, "Play pointer input from a script (docs/input-format.md)")
      ->check(CLI::ExistingFile);
  app.add_option("--record", o.recordFile,
                 "Record the session's pointer input and frame times to a file");
  app.add_flag("--summary", o.summary, "Print one JSON line of figures at exit");
  app.add_option(
      "--scene", o.scene,
      "Start scene: a build-list name or index, or a scene file path (default: index 0)");
  // Takes one or more names, so it swallows the plain arguments that follow it. main exits after
  // the validation without starting the game.
  app.add_option("--check", o.check,
                 "Validate scene, template and settings files, print every error, exit 2 on any")
      ->expected(1, -1);
  app.add_option("--screenshot", o.screenshot,
                 "Write frame N (--screenshot-frame) as a PNG; headless runs stop there");
  // Counted from 1 because main compares it after incrementing the frame counter. A headless run
  // with no length given stops at this frame, so 120 means 120 frames.
  app.add_option("--screenshot-frame", o.screenshotFrame,
                 "The frame --screenshot captures, from 1 (default 1)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--stats", o.stats,
               "Show the frame statistics (frame time, draw calls, triangles); F3 toggles them in a "
               "window");
  app.add_flag("--gizmos", o.gizmos,
               "Draw the scene's debug gizmos (lines, spheres, boxes), as the editor does for selected "
               "objects");
  app.add_option("--dump-state", o.dumpState,
                 "At exit, write the loaded scenes in the scene format to FILE");
  // With 30, lines follow frames 30, 60, 90 and so on, and the dump at exit is not written. main
  // refuses this option without --dump-state.
  app.add_option("--dump-every", o.dumpEvery,
                 "Write the --dump-state file as JSON lines, one after every N-th frame "
                 "({\"frame\", \"stateHash\", \"state\"})")
      ->check(CLI::PositiveNumber);
  app.add_flag("--dump-hash-only", o.dumpHashOnly,
               "With --dump-every, write only the frame and the state hash on each line");
  // Held in an optional, so presence alone turns shuffling on and 0 is a usable seed.
  app.add_option("--shuffle-components", o.shuffleComponents,
                 "Run the components of each update phase in an order shuffled from SEED");
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot play the user's racer through the pointer");
  app.add_option("--audio-out", o.audioOut,
                 "Write the mixed sound of the run to FILE.wav (the same for the same seed and input)");
  app.add_option("--voice-log", o.voiceLog,
                 "At exit, write the voices the mixer started (time, clip, pitch, volume) to FILE as JSON");
  app.add_flag("--mute", o.mute, "No sound this run; the stored sound switch stays as it is");
  app.add_option("--prefs", o.prefsPath,
                 "Preference store file (default: $XDG_DATA_HOME/brindle/prefs.db)");
  app.add_option("--analytics", o.analyticsFolder,
                 "Folder of the analytics events file and send queue "
                 "(default: $XDG_DATA_HOME/brindle/analytics)");
  // main branches to the soak before it looks at output paths, input or window, and passes on only
  // the run count, seed, fps, seconds and levels.
  app.add_option("--soak", o.soak,
                 "Play each level N times headless with the autopilot (seeds --seed, --seed + 1, ...), "
                 "print the results, exit non-zero on a crash, a callback error or a level no run finished")
      ->check(CLI::PositiveNumber);
  // Kept as text here; main parses the range, and only when --soak is given.
  app.add_option("--levels", o.soakLevels, "The levels the soak plays: A-B or A (default: every level)");
  // Also unchecked at this point: main tests a non-empty address before opening a window or
  // loading a scene.
  app.add_option("--analytics-endpoint", o.analyticsEndpoint,
                 "Post analytics events to this http or https address");
}

}  // namespace brindle_app
