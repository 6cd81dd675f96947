#pragma once
// A 64-bit hash of the simulation state: what a state dump shows (each
// scene's objects with their transforms and every declared field — bodies'
// velocities, game states — and the meshes built at run time), taken from
// the data itself, so it is cheap enough for every frame. Equal states give
// equal hashes on the same build; the hash is not the hash of the dump text.

#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace plat {

std::uint64_t StateHash(const World& world);
// Sixteen lower-case hex digits.
std::string HashHex(std::uint64_t hash);

}  // namespace plat
