/*
 * Converts the UI tree into ImGui primitives inside a context that the drawer owns. The
 * constructor loads the fonts and builds the atlas; each Build then opens a frame, walks the nodes
 * from back to front, adds their shapes and text to the background list and closes the frame with
 * Render. DrawData hands out the result of the latest Build. Build and DrawData enter the private
 * context through a scope object, so the caller's context is current again when they return.
 */
#include "platform/ui/ui_draw.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/world.h"
#include "platform/screen/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace plat {

// The initializer saves the caller's context before the body replaces it, so scopes can nest.
ImGuiContextScope::ImGuiContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) {
  ImGui::SetCurrentContext(c);
}
ImGuiContextScope::~ImGuiContextScope() { ImGui::SetCurrentContext(previous_); }

namespace {


// Clamped before the group alpha is applied: a colour alpha of 2 in a group at 0.5 ends at 0.5,
// not 1.
ImU32 Colour(Vec4 c, float alpha) {
  c = glm::clamp(c, Vec4(0), Vec4(1));
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w * alpha));
}

// UI rects have y pointing up and ImGui has it pointing down, so the top edge becomes the smaller
// y. With height 960, a rect from y 100 to 150 spans 810 to 860.
struct Frame {
  ImDrawList* list;
  float height;  // screen height, to flip y
  ImVec2 Min(const ScreenRect& r) const { return {r.min.x, height - r.Max().y}; }
  ImVec2 Max(const ScreenRect& r) const { return {r.Max().x, height - r.min.y}; }
};

// A part of a run that holds no newline, with its size already in pixels.
struct Piece {
  std::string text;
  ImU32 colour;
  float size;
  bool bold;
};

}  // namespace

UiDrawer::UiDrawer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  const std::string regular = BRINDLE_DEFAULT_FONT;
  std::string boldPath =
      std::filesystem::path(regular).replace_filename("DejaVuSans-Bold.ttf").string();
  regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kBakedSize);
  if (std::filesystem::exists(boldPath))
    bold_ = io.Fonts->AddFontFromFileTTF(boldPath.c_str(), kBakedSize);
  // The pixels are not used here; the call makes ImGui build the atlas, which text measuring and
  // drawing rely on.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::SetCurrentContext(previous);
  // A throwing constructor never reaches the destructor, so the context is destroyed here. The
  // caller's context is already back in place.
  if (!regular_) {
    ImGui::DestroyContext(context_);
    throw Error("UI: cannot load the font " + regular);
  }
  if (!bold_) {
    bold_ = regular_;
    fakeBold_ = true;
  }
}

// The context owns the atlas and with it both fonts, so the font pointers need no release of their
// own.
UiDrawer::~UiDrawer() {
  ImGui::DestroyContext(context_);
}

// Null until the first Build. The data belongs to the context and is overwritten by the next
// Build.
ImDrawData* UiDrawer::DrawData() const {
  if (!built_) return nullptr;
  ImGuiContextScope scope(context_);
  return ImGui::GetDrawData();
}

void UiDrawer::Build(const World& world, float dt) {
  ImGuiContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize =
      ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // ImGui expects a positive frame time, so a zero step is replaced by a tiny one.
  io.DeltaTime = dt > 0 ? dt : 1e-4f;
  ImGui::NewFrame();
  Frame f{ImGui::GetBackgroundDrawList(), io.DisplaySize.y};

  WalkUi(world, [&](const UiNode& n) {
    // Returns before the clip push, which keeps push and pop paired. Children inherit the zero
    // alpha and are skipped in the same way.
    if (n.alpha <= 0) return;
    const Object& o = *n.object;
    f.list->PushClipRect(f.Min(n.clip), f.Max(n.clip), true);
    const bool hasImage = o.GetComponent<Image>() != nullptr;
    for (auto& c : o.Components()) {
      if (c->IsDestroyed() || !c->Enabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get())) {
        Vec4 col = img->color;
        // A button on the same object tints the image when either the button or a group around it
        // is not interactable.
        if (auto* b = o.GetComponent<Button>(); b && !(b->interactable && n.interactable))
          col *= b->disabledTint;
        // Without a resolver or a texture path the image also falls back to a filled rectangle.
        void* tex = textures_ && !img->texture.empty() ? textures_(img->texture) : nullptr;
        if (tex) {
          f.list->AddImage(tex, f.Min(n.rect), f.Max(n.rect), ImVec2(0, 0), ImVec2(1, 1),
                           Colour(col, n.alpha));
        } else {
          f.list->AddRectFilled(f.Min(n.rect), f.Max(n.rect), Colour(col, n.alpha));
        }
      } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
        if (hasImage) continue;  // the image is the button's face
        Vec4 col = b->color;
        if (!(b->interactable && n.interactable)) col *= b->disabledTint;
        f.list->AddRectFilled(f.Min(n.rect), f.Max(n.rect), Colour(col, n.alpha));
      } else if (auto* j = dynamic_cast<const Joystick*>(c.get())) {
        ImVec2 lo = f.Min(n.rect), hi = f.Max(n.rect);
        ImVec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        float r = std::min(n.rect.size.x, n.rect.size.y) * 0.5f;
        f.list->AddCircle(centre, r, Colour(j->color, n.alpha * 0.6f), 48,
                          std::max(2.0f, r * 0.05f));
        // Vertical is subtracted because screen y grows downward. With r 100 and handleRange 1, a
        // Horizontal of 0.5 puts the handle 50 pixels to the right.
        ImVec2 handle(centre.x + j->Horizontal() * r * j->handleRange,
                      centre.y - j->Vertical() * r * j->handleRange);
        f.list->AddCircleFilled(handle, r * 0.4f, Colour(j->color, n.alpha), 32);
      } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
        // Lines of styled pieces, each piece at its own pixel size.
        std::vector<std::vector<Piece>> lines(1);
        float scale = n.pixelScale.y;
        for (const TextRun& run : t->Runs()) {
          std::size_t start = 0;
          // Only a newline starts a line, so pieces of different runs can share one. "a\n" gives
          // "a" and then an empty line.
          while (start <= run.text.size()) {
            std::size_t nl = run.text.find('\n', start);
            std::string part =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty())
              lines.back().push_back(
                  {part, Colour(run.color, n.alpha), run.fontSize * scale, run.bold});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
          }
        }
        std::vector<float> widths, heights;
        float total = 0;
        for (auto& line : lines) {
          // Starting from the label's own font size gives empty lines their height and keeps small
          // pieces from shrinking a line.
          float w = 0, h = t->fontSize * scale;
          for (auto& p : line) {
            ImFont* font = p.bold ? bold_ : regular_;
            w += font->CalcTextSizeA(p.size, 1e9f, 0, p.text.c_str()).x;
            h = std::max(h, p.size);
          }
          widths.push_back(w);
          heights.push_back(h);
          total += h;
        }
        // The anchors run row by row, three to a row: kMiddleRight is 5, so column 2 and row 1.
        int a = static_cast<int>(t->alignment);
        int col = a % 3, row = a / 3;
        ImVec2 lo = f.Min(n.rect), hi = f.Max(n.rect);
        // Centring a 40 pixel block between 100 and 200 starts it at 130. A block taller than the
        // rect spills over.
        float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          float x = col == 0   ? lo.x
                    : col == 1 ? (lo.x + hi.x - widths[i]) * 0.5f
                               : hi.x - widths[i];
          for (auto& p : lines[i]) {
            ImFont* font = p.bold ? bold_ : regular_;
            // Pieces share a baseline: smaller ones sit lower.
            ImVec2 at(x, y + (heights[i] - p.size) * 0.8f);
            f.list->AddText(font, p.size, at, p.colour, p.text.c_str());
            // Without a bold font, a second copy one pixel to the right thickens the glyphs; the
            // advance below ignores that pixel.
            if (p.bold && fakeBold_)
              f.list->AddText(font, p.size, ImVec2(at.x + 1, at.y), p.colour, p.text.c_str());
            // Must measure as the width pass did, or centred and right-aligned lines would shift.
            x += font->CalcTextSizeA(p.size, 1e9f, 0, p.text.c_str()).x;
          }
          y += heights[i];
        }
      }
    }
    f.list->PopClipRect();
  });

  ImGui::Render();
  built_ = true;
}

}  // namespace plat
