#pragma once
// Writes the loaded scenes in the scene-file form: every object with its
// transform and every declared component field. Same state, same text.

#include <string>

#include "platform/core/world.h"

namespace plat {

// One scene: a scene file. Several: {"scenes": [scene, ...]}. Assets made
// at run time are written inline ({"inline": {"asset": "Mesh", ...}}).
// `indent` < 0 writes one line.
std::string DumpState(const World& world, int indent = 1);
void WriteStateDump(const World& world, const std::string& filePath);

}  // namespace plat
