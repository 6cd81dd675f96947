// The hyper-casual framework (Pav): reusable game services.
namespace tulvane::hypercasual {
const char* FrameworkLayer() { return "Pav"; }
}  // namespace tulvane::hypercasual
