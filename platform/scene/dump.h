#pragma once
// Writes the loaded scenes in the scene-file form: every object with its
// transform and every declared component field. Same state, same text.

#include <string>

#include "platform/core/world.h"

namespace plat {

// One scene: a scene file. Several: {"scenes": [scene, ...]}.
std::string DumpState(const World& world);
void WriteStateDump(const World& world, const std::string& filePath);

}  // namespace plat
