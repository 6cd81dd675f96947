/*
 * Renders a world with OpenGL, one camera after another into parts of the same framebuffer. Render
 * updates the mesh batches once, draws every enabled camera from them, then clears their dirty
 * ranges, sweeps the GPU cache and runs the overlays. DrawCamera draws opaque items, the sky,
 * blended items and finally the effects, which are rebuilt for each camera. All geometry passes
 * through Draw, which uploads it by way of the cache and counts it in the statistics. A context
 * must be current from construction to destruction.
 */
#include "platform/gfx/gl_renderer.h"

#include "platform/gfx/gl_api.h"

#include <algorithm>
#include <chrono>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/gfx/effect_batch.h"
#include "platform/gfx/gl_geometry_cache.h"
#include "platform/gfx/gl_program.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_data.h"

namespace plat {
namespace {

// The defaults light the scene when there is no main light: white, shining down at a slant.
struct FrameLight {
  Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
  Vec3 color{1, 1, 1};
};

struct CameraView {
  Mat4 viewProjection;
  Vec3 position;
  Vec3 sky;
};

class GlRenderer : public Renderer {
 public:
  GlRenderer(const std::string& dir, bool gles) {
    lit_.Load(dir, "mesh.vert", "lit.frag", gles);
    water_.Load(dir, "mesh.vert", "water.frag", gles);
    unlit_.Load(dir, "mesh.vert", "unlit.frag", gles);
    sky_.Load(dir, "sky.vert", "sky.frag", gles);
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read, as for the sky.
    glGenVertexArrays(1, &emptyVao_);
  }
  ~GlRenderer() override {
    for (GlProgram* p : {&lit_, &water_, &unlit_, &sky_}) p->Release();
    glDeleteVertexArrays(1, &emptyVao_);
  }
  const char* Name() const override { return "opengl"; }

  void Render(World& world, int width, int height) override {
    auto start = std::chrono::steady_clock::now();
    ++frame_;
    stats_ = {};
    width_ = width;
    height_ = height;
    time_ = static_cast<float>(world.GetClock().time);
    RenderData& data = RenderData::Get();
    batcher_.Update(data);
    stats_.batches = batcher_.Stats();

    glViewport(0, 0, width, height);
    // glClear obeys the scissor box, so one left on would keep part of the frame from being
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.55f, 0.75f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // What a draw without normal or colour streams reads.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib4f(2, 1, 1, 1, 1);

    light_ = {};
    if (Light* l = Light::Main()) {
      light_.direction = l->Direction();
      light_.color = Vec3(l->color) * l->intensity;
    }

    std::vector<Camera*> cameras;
    for (Camera* c : data.Cameras())
      if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depths draw first and so end up underneath; cameras of equal depth keep their order in
    // the render data.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) DrawCamera(*c, data);
    // This waits until all cameras are done because uploads read these ranges. Effect geometry is
    // not included, as each effect update resets its own.
    for (const DrawItem& it : batcher_.Items()) {
      if (it.mesh)
        it.mesh->ClearDirty();
      else
        it.merged->ClearDirty();
    }

    cache_.Sweep(frame_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    RunOverlays(width, height);
    // Covers the time spent issuing the work, overlays included, not the time the GPU takes to
    // finish it.
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // Uses the size of the last Render and reads whichever framebuffer is bound for reading.
  PixelImage ReadPixels() override {
    PixelImage img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> rows(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // OpenGL returns the bottom row first, so rows are flipped: with height 3, image row 0 comes
    // from row 2.
    for (int y = 0; y < height_; ++y)
      std::copy_n(&rows[(height_ - 1 - y) * stride], stride, &img.rgba[y * stride]);
    return img;
  }

 private:
  void DrawCamera(Camera& cam, RenderData& data) {
    int x = static_cast<int>(cam.rect.x * width_), y = static_cast<int>(cam.rect.y * height_);
    // At least one pixel, which also keeps the aspect ratio below from dividing by zero.
    int w = std::max(1, static_cast<int>(cam.rect.z * width_));
    int h = std::max(1, static_cast<int>(cam.rect.w * height_));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // The scissor must be on before the depth clear, or a camera covering part of the frame would
    // wipe the depth of all of it.
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);

    CameraView view;
    Mat4 proj = glm::perspectiveLH_NO(cam.fieldOfView * kDeg2Rad, static_cast<float>(w) / h,
                                      cam.nearClipPlane, cam.farClipPlane);
    view.viewProjection = proj * cam.WorldToCameraMatrix();
    view.position = cam.Tf().Position();
    view.sky = Vec3(cam.backgroundColor);

    // A channel of 0.2 becomes 0.2 * 0.35 + 0.65 = 0.72. Draw passes the same colour to the mesh
    // shaders through skyHorizon_.
    Vec3 horizon = glm::mix(view.sky, Vec3(1), 0.65f);
    skyHorizon_ = horizon;
    glEnable(GL_DEPTH_TEST);
    // Equality has to pass so that the sky, drawn at the far plane, shows where depth still has
    // its cleared value of 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Left-handed view with +Z ahead: the meshes' outward faces wind clockwise on screen.
    glFrontFace(GL_CW);

    // Meshes and chunks: the opaque ones first, grouped by shader.
    std::vector<const DrawItem*> items;
    for (const DrawItem& it : batcher_.Items()) items.push_back(&it);
    // False sorts before true, so opaque items lead; within each half equal shaders are adjacent
    // and otherwise keep the batcher's order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
      return std::tie(a->blend, a->shader) < std::tie(b->blend, b->shader);
    });
    bool skyDrawn = false;
    for (const DrawItem* it : items) {
      // The first blended item triggers the sky, since blending needs the background already in
      // place. With no blended items it is drawn after the loop.
      if (it->blend && !skyDrawn) {
        DrawSky(view, horizon);
        skyDrawn = true;
      }
      GeometryView g = it->mesh ? GeometryView::Of(it->mesh) : ViewOf(it->merged);
      SetBlend(it->blend);
      Draw(g, it->model, it->color, it->shader, view);
    }
    if (!skyDrawn) DrawSky(view, horizon);

    // Strips and particles: blended, both faces.
    glDisable(GL_CULL_FACE);
    // Effects are still hidden by nearer meshes but write no depth, so they do not cut holes in
    // one another.
    glDepthMask(GL_FALSE);
    SetBlend(true);
    effects_.Update(data, cam);
    for (const EffectItem& e : effects_.Items())
      Draw(ViewOf(e.geometry), Mat4(1), Vec4(1), e.shader, view);
    // Depth writes must be back on before the next camera, because glClear leaves depth untouched
    // while they are masked.
    glDepthMask(GL_TRUE);
    SetBlend(false);
    glBindVertexArray(0);
  }

  // Overhead the camera's background colour, a pale band at the horizon; at
  // the far plane after the opaque draws (and before the blended ones), so
  // only the pixels nothing covers are shaded.
  void DrawSky(const CameraView& view, Vec3 horizon) {
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id);
    Mat4 inv = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(sky_.zenith, 1, &view.sky[0]);
    glUniform3fv(sky_.horizon, 1, &horizon[0]);
    glBindVertexArray(emptyVao_);
    // No buffers are attached, so the vertex shader has to produce the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // Blended meshes may follow, and they expect culling as DrawCamera set it.
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    ++stats_.triangles;
  }

  void SetBlend(bool on) {
    if (on) {
      glEnable(GL_BLEND);
      // A source alpha of 0.25 takes a quarter of the new colour and keeps three quarters of what
      // is there.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  }

  GlProgram& ProgramFor(const std::string& shader) {
    if (shader == "water") return water_;
    if (shader == "unlit") return unlit_;
    // Any other name, including an unknown one, is drawn lit.
    return lit_;
  }

  void Draw(const GeometryView& g, const Mat4& model, Vec4 color, const std::string& shader,
            const CameraView& view) {
    GpuGeometry& gpu = cache_.Upload(g, frame_, stats_.uploadedBytes);
    if (gpu.indexCount == 0) return;
    GlProgram& p = ProgramFor(shader);
    glUseProgram(p.id);
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling; it
    // needs a model matrix that can be inverted.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4fv(p.color, 1, &color[0]);
    glUniform3fv(p.lightDirection, 1, &light_.direction[0]);
    glUniform3fv(p.lightColor, 1, &light_.color[0]);
    glUniform3fv(p.skyColor, 1, &skyHorizon_[0]);
    glUniform3fv(p.cameraPosition, 1, &view.position[0]);
    glUniform1f(p.time, time_);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu.indexCount), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(gpu.indexCount / 3);
  }

  GlProgram lit_, water_, unlit_, sky_;
  GLuint emptyVao_ = 0;
  MeshBatcher batcher_;
  EffectBatcher effects_;
  // Its destructor deletes GL objects after the renderer's own destructor body has run, so the
  // context must outlive the whole object.
  GlGeometryCache cache_;
  FrameLight light_;
  Vec3 skyHorizon_{0.8f, 0.9f, 1.0f};
  int width_ = 0, height_ = 0;
  float time_ = 0;
  // Stamps uploads and drives the sweep; it counts Render calls, so all cameras of one frame share
  // a value.
  std::uint64_t frame_ = 0;
};

}  // namespace

// Compiles the shaders at once, so an unreadable or broken shader file throws from here.
std::unique_ptr<Renderer> CreateGlRenderer(const std::string& shaderDir, bool gles) {
  return std::make_unique<GlRenderer>(shaderDir, gles);
}

}  // namespace plat
