#pragma once
// The --scene option's start scene, for the desktop and the browser main.

#include <string>

namespace brindle_app {

// A build-list name or index, else a scene file path; empty: index 0.
void LoadStartScene(const std::string& which);

}  // namespace brindle_app
