// The foundation library (Kel): general utilities over the engine layer.
namespace tulvane {
const char* FoundationLayer() { return "Kel"; }
}  // namespace tulvane
