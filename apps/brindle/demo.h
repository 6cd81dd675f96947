#pragma once
// The built-in demo: a few objects moved by routines and delayed calls.

namespace plat {
class World;
}

namespace brindle_app {
void BuildDemo(plat::World& world);
}
