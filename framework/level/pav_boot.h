#pragma once
// Starting the game in a scene of the build. A level scene needs the boot
// scene's services (the level manager with its panel, the saved records,
// analytics): the boot scene (build index 0) is loaded first and the level
// beside it, so that the level manager adopts that level instead of loading
// the saved one.

namespace tulvane::hypercasual {

void PavLoadStartScene(int buildIndex);

}  // namespace tulvane::hypercasual
