// Scene and template files: any text is read as the loader reads a file,
// built into a fresh world and, when it builds, run for a few frames so that
// the components' set-up and first updates see the values too. A bad file
// may be refused with an error; it may not crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/scene/loader.h"

namespace {

constexpr int kFrames = 5;
constexpr double kFrameSeconds = 1.0 / 60.0;

void BuildAndRun(const plat::Json& file) {
  plat::World world;
  try {
    if (file.is_object() && file.contains("objects")) {
      plat::Scene* scene = world.CreateScene("Fuzzed", "scenes/fuzzed.json");
      plat::BuildSceneObjects(world, *scene, file, "scenes/fuzzed.json");
    } else {
      // A template (or any other asset file) as a scene's reference reads it.
      std::shared_ptr<plat::Asset> asset = plat::AssetDatabase::ReadInline(file, "templates/fuzzed.json");
      if (!asset->Type().IsA(plat::TypeOf<plat::Template>())) return;
      plat::Instantiate(static_cast<const plat::Template&>(*asset));
    }
  } catch (const std::exception&) {
    return;  // refused, with its message
  }
  for (int i = 0; i < kFrames; ++i) world.Tick(kFrameSeconds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brindle_fuzz::InitProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::Json file = plat::Json::parse(brindle_fuzz::Text(data, size), nullptr, /*allow_exceptions=*/false);
  if (file.is_discarded()) return 0;
  BuildAndRun(file);
  return 0;
}
