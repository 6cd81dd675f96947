#pragma once
// Turns the visible UI into Dear ImGui draw data each frame, with no
// renderer backend: a private ImGui context, a font atlas of DejaVu Sans
// (regular and bold) and one background draw list holding rectangles for
// images and buttons, joystick circles and text, with group alpha applied.
// Pixel positions are top-left based, as ImGui's are. A GPU backend renders
// DrawData() (for instance with imgui_impl_opengl3 after making Context()
// current and uploading the font atlas).

#include <functional>
#include <string>

struct ImDrawData;
struct ImGuiContext;
struct ImFont;

namespace plat {

class World;

// Makes an ImGui context current for a scope and restores the caller's:
// the drawer's context is private, and other code may have its own.
class ImGuiContextScope {
 public:
  explicit ImGuiContextScope(ImGuiContext* c);
  ~ImGuiContextScope();
  ImGuiContextScope(const ImGuiContextScope&) = delete;
  ImGuiContextScope& operator=(const ImGuiContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

class UiDrawer {
 public:
  // Image textures by asset path; a null id draws the image as a plain
  // coloured rectangle.
  using TextureResolver = std::function<void*(const std::string& path)>;

  UiDrawer();
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  void Build(const World& world, float unscaledDeltaTime);
  ImDrawData* DrawData() const;
  ImGuiContext* Context() const { return context_; }
  void SetTextureResolver(TextureResolver r) { textures_ = std::move(r); }
  // Font pixel size the atlas is baked at; text at other sizes is scaled.
  static constexpr float kBakedSize = 48;

 private:
  ImGuiContext* context_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  bool fakeBold_ = false;
  bool built_ = false;
  TextureResolver textures_;
};

}  // namespace plat
