#include "platform/gfx/ui_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <stdexcept>

#include "platform/ui/ui_draw.h"

namespace plat {

UiOverlay::UiOverlay(Renderer& renderer, UiDrawer& drawer, bool gles)
    : renderer_(renderer), drawer_(drawer) {
  ImGuiContextScope scope(drawer_.Context());
  if (!ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core"))
    throw std::runtime_error("UI overlay: the ImGui OpenGL3 backend cannot load OpenGL");
  // Shaders, buffers and the font atlas texture (this sets the atlas's id).
  if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    ImGui_ImplOpenGL3_Shutdown();
    throw std::runtime_error("UI overlay: the ImGui OpenGL3 backend's shaders do not build");
  }
  overlay_ = renderer_.AddOverlay([this](int w, int h) { Draw(w, h); });
}

UiOverlay::~UiOverlay() {
  renderer_.RemoveOverlay(overlay_);
  ImGuiContextScope scope(drawer_.Context());
  ImGui_ImplOpenGL3_Shutdown();
}

void UiOverlay::Draw(int width, int height) {
  ImDrawData* data = drawer_.DrawData();
  if (!data || data->CmdListsCount == 0 || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0)
    return;
  ImGuiContextScope scope(drawer_.Context());
  // Layout is in screen points; a window's drawable may have more pixels.
  data->FramebufferScale = ImVec2(static_cast<float>(width) / data->DisplaySize.x,
                                  static_cast<float>(height) / data->DisplaySize.y);
  ImGui_ImplOpenGL3_RenderDrawData(data);
  // The backend issues one draw per command (callbacks draw nothing).
  int draws = 0, triangles = 0;
  for (int l = 0; l < data->CmdListsCount; ++l)
    for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
      if (!cmd.UserCallback && cmd.ElemCount && cmd.ClipRect.z > cmd.ClipRect.x &&
          cmd.ClipRect.w > cmd.ClipRect.y) {
        ++draws;
        triangles += static_cast<int>(cmd.ElemCount / 3);
      }
  renderer_.CountOverlayDraws(draws, triangles);
}

}  // namespace plat
