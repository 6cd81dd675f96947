/*
 * Gives the numbers and names by which game code picks out objects: a layer is an index, a mask is
 * a set of layers with one bit for each, and a tag is a name to search by. Indices and masks are
 * both plain ints, so the compiler does not notice one passed in place of the other.
 */
#pragma once
// The game's physics layers, layer masks and tags.

namespace tulvane::brindle {

struct Layers {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Ground = 3;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Platform = 6;
  static constexpr int Road = 7;
  static constexpr int Space = 8;
  static constexpr int BoxCollider = 9;
};

// Each mask is the bit of the layer of the same name.
struct LayerMasks {
  // In two's complement -1 has every bit set, so it covers all layers.
  static constexpr int Everything = -1;
  static constexpr int Nothing = 0;
  static constexpr int Default = 1 << Layers::Default;
  static constexpr int TransparentFX = 1 << Layers::TransparentFX;
  static constexpr int IgnoreRaycast = 1 << Layers::IgnoreRaycast;
  static constexpr int Ground = 1 << Layers::Ground;
  // Layer 4 gives 1 << 4 = 16; joined with Road, 16 | 128 = 144.
  static constexpr int Water = 1 << Layers::Water;
  static constexpr int UI = 1 << Layers::UI;
  static constexpr int Platform = 1 << Layers::Platform;
  static constexpr int Road = 1 << Layers::Road;
  static constexpr int Space = 1 << Layers::Space;
};

struct Tags {
  static constexpr const char* Finish = "Finish";
  static constexpr const char* GameController = "GameController";
  static constexpr const char* Ground = "Ground";
  static constexpr const char* MainCamera = "MainCamera";
  static constexpr const char* Opponent = "Opponent";
  static constexpr const char* Player = "Player";
  static constexpr const char* Respawn = "Respawn";
  static constexpr const char* Untagged = "Untagged";
};

}  // namespace tulvane::brindle
