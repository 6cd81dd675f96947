#pragma once
// Primitive meshes made in code. Sizes follow the usual unit shapes: a box
// of side 1, a sphere of diameter 1, a capsule and a cylinder of diameter 1
// and height 2 along Y, a 10 x 10 plane in (x, z) facing up and a 1 x 1
// quad in (x, y) facing -Z. All are centred on the origin, wound so that
// their faces point outwards, with UVs and recomputed normals.

#include <memory>

#include "platform/render/mesh.h"

namespace plat {

std::shared_ptr<Mesh> MakeBoxMesh();
std::shared_ptr<Mesh> MakeSphereMesh(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> MakeCapsuleMesh(int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> MakeCylinderMesh(int segments = 24);
std::shared_ptr<Mesh> MakePlaneMesh(int cells = 10);
std::shared_ptr<Mesh> MakeQuadMesh();

// Adds "builtin/box", "builtin/sphere", "builtin/capsule", "builtin/cylinder",
// "builtin/plane" and "builtin/quad" to the asset database, unless they are
// there already.
void RegisterBuiltinMeshes();

}  // namespace plat
