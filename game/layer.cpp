// The game's own components.
namespace tulvane::brindle {
const char* GameLayer() { return "Brindle"; }
}  // namespace tulvane::brindle
