#include "platform/gfx/gl_renderer.h"

#include "platform/gfx/gl_api.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_data.h"
#include "platform/render/trail_renderer.h"

namespace plat {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read shader " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + ": " + log);
  }
  return s;
}

struct Program {
  GLuint id = 0;
  GLint model, viewProjection, normalMatrix, color, lightDirection, lightColor, skyColor,
      cameraPosition, time, inverseViewProjection, zenith, horizon;

  void Load(const std::string& dir, const std::string& vert, const std::string& frag, bool gles) {
    std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + ReadFile(dir + "/" + vert), vert);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + ReadFile(dir + "/" + frag), frag);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glBindAttribLocation(id, 0, "aPosition");
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      throw std::runtime_error("program " + vert + "+" + frag + ": " + log);
    }
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    model = u("uModel");
    viewProjection = u("uViewProjection");
    normalMatrix = u("uNormalMatrix");
    color = u("uColor");
    lightDirection = u("uLightDirection");
    lightColor = u("uLightColor");
    skyColor = u("uSkyColor");
    cameraPosition = u("uCameraPosition");
    time = u("uTime");
    inverseViewProjection = u("uInverseViewProjection");
    zenith = u("uZenithColor");
    horizon = u("uHorizonColor");
  }
};

struct GpuGeometry {
  std::weak_ptr<const void> owner;
  GLuint vao = 0, buffers[4] = {0, 0, 0, 0};  // positions, normals, colours, indices
  std::uint32_t vertexCapacity = 0, indexCapacity = 0, indexCount = 0;
  std::uint64_t version = 0;
  bool valid = false, normals = false, colors = false;
  std::uint64_t lastUsed = 0;
};

struct FrameLight {
  Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
  Vec3 color{1, 1, 1};
};

struct CameraView {
  Mat4 viewProjection;
  Vec3 position, right, up;
  Vec3 sky;
};

class GlRenderer : public Renderer {
 public:
  GlRenderer(const std::string& dir, bool gles) {
    lit_.Load(dir, "mesh.vert", "lit.frag", gles);
    water_.Load(dir, "mesh.vert", "water.frag", gles);
    unlit_.Load(dir, "mesh.vert", "unlit.frag", gles);
    sky_.Load(dir, "sky.vert", "sky.frag", gles);
    glGenVertexArrays(1, &emptyVao_);
  }
  ~GlRenderer() override {
    for (auto& [k, g] : cache_) Release(g);
    for (Program* p : {&lit_, &water_, &unlit_, &sky_}) glDeleteProgram(p->id);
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
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.55f, 0.75f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) DrawCamera(*c, data);

    Sweep();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    RunOverlays(width, height);
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  PixelImage ReadPixels() override {
    PixelImage img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> rows(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
      std::copy_n(&rows[(height_ - 1 - y) * stride], stride, &img.rgba[y * stride]);
    return img;
  }

 private:
  void DrawCamera(Camera& cam, RenderData& data) {
    int x = static_cast<int>(cam.rect.x * width_), y = static_cast<int>(cam.rect.y * height_);
    int w = std::max(1, static_cast<int>(cam.rect.z * width_));
    int h = std::max(1, static_cast<int>(cam.rect.w * height_));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);

    CameraView view;
    Mat4 proj = glm::perspectiveLH_NO(cam.fieldOfView * kDeg2Rad, static_cast<float>(w) / h,
                                      cam.nearClipPlane, cam.farClipPlane);
    view.viewProjection = proj * cam.WorldToCameraMatrix();
    view.position = cam.Tf().Position();
    view.right = cam.Tf().Right();
    view.up = cam.Tf().Up();
    view.sky = Vec3(cam.backgroundColor);

    // Sky: overhead the camera's background colour, a pale band at the horizon.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id);
    Mat4 inv = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, &inv[0][0]);
    Vec3 horizon = glm::mix(view.sky, Vec3(1), 0.65f);
    glUniform3fv(sky_.zenith, 1, &view.sky[0]);
    glUniform3fv(sky_.horizon, 1, &horizon[0]);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Left-handed view with +Z ahead: the meshes' outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    skyHorizon_ = horizon;

    // Opaque first, grouped by shader then material to spare state changes.
    std::vector<const DrawItem*> items;
    for (const DrawItem& it : batcher_.Items()) items.push_back(&it);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
      return std::tie(a->material->shader, a->material) <
             std::tie(b->material->shader, b->material);
    });
    for (const DrawItem* it : items) {
      GeometryView g = it->mesh ? GeometryView::Of(it->mesh) : ViewOf(it->merged);
      bool blend = it->material->color.w < 1;
      SetBlend(blend);
      Draw(g, it->model, *it->material, view);
      if (it->mesh)
        it->mesh->ClearDirty();
      else
        it->merged->ClearDirty();
    }

    // Strips and particles: blended, both faces.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(true);
    for (TrailRenderer* t : data.Trails()) {
      if (!t->IsActiveAndEnabled() || t->PositionCount() < 2) continue;
      auto& mesh = StripMesh(t);
      t->BakeMesh(*mesh, &cam, true);
      DrawStrip(mesh, t->material.get(), view);
    }
    for (LineRenderer* l : data.Lines()) {
      if (!l->IsActiveAndEnabled() || l->PositionCount() < 2) continue;
      auto& mesh = StripMesh(l);
      l->BakeMesh(*mesh, &cam, true);
      DrawStrip(mesh, l->material.get(), view);
    }
    for (ParticleSystem* p : data.ParticleSystems()) {
      if (!p->IsActiveAndEnabled() || !p->IsAlive()) continue;
      DrawParticles(*p, view);
    }
    glDepthMask(GL_TRUE);
    SetBlend(false);
    glBindVertexArray(0);
  }

  void SetBlend(bool on) {
    if (on) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  }

  std::shared_ptr<Mesh>& StripMesh(const void* owner) {
    auto& e = strips_[owner];
    if (!e.first) e.first = Mesh::Create("strip");
    e.second = frame_;
    return e.first;
  }

  void DrawStrip(const std::shared_ptr<Mesh>& mesh, const Material* m, const CameraView& view) {
    if (mesh->IndexCount() == 0) return;
    Material fallback;
    fallback.shader = "unlit";
    Draw(GeometryView::Of(mesh), Mat4(1), m ? *m : fallback, view);
    mesh->ClearDirty();
  }

  void DrawParticles(ParticleSystem& p, const CameraView& view) {
    auto& e = particles_[&p];
    if (!e.first) e.first = std::make_shared<OwnedGeometry>();
    e.second = frame_;
    OwnedGeometry& g = *e.first;
    g.positions.clear();
    g.colors.clear();
    g.indices.clear();
    const Mat4& toWorld = p.Tf().LocalToWorld();
    for (const Particle& q : p.Particles()) {
      Vec3 c = p.worldSpace ? q.position : Vec3(toWorld * Vec4(q.position, 1));
      Vec3 r = view.right * (0.5f * q.size), u = view.up * (0.5f * q.size);
      auto base = static_cast<std::uint32_t>(g.positions.size());
      for (Vec3 corner : {c - r - u, c + r - u, c + r + u, c - r + u}) {
        g.positions.push_back(corner);
        g.colors.push_back(q.color);
      }
      for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) g.indices.push_back(base + i);
    }
    g.MarkAllDirty();
    Material m;
    m.shader = "unlit";
    if (p.material) m.color = p.material->color;
    Draw(ViewOf(e.first), Mat4(1), m, view);
    g.ClearDirty();
  }

  Program& ProgramFor(const std::string& shader) {
    if (shader == "water") return water_;
    if (shader == "unlit") return unlit_;
    return lit_;
  }

  void Draw(const GeometryView& g, const Mat4& model, const Material& m, const CameraView& view) {
    GpuGeometry& gpu = Upload(g);
    if (gpu.indexCount == 0) return;
    Program& p = ProgramFor(m.shader);
    glUseProgram(p.id);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4fv(p.color, 1, &m.color[0]);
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

  // Uploads what changed since the last upload of this source: each dirty
  // span when the buffers still fit, everything otherwise.
  GpuGeometry& Upload(const GeometryView& g) {
    GpuGeometry& gpu = cache_[g.key];
    auto owner = gpu.owner.lock();
    if (gpu.valid && owner.get() != g.key) {
      Release(gpu);
      gpu = {};
    }
    gpu.lastUsed = frame_;
    if (!gpu.vao) {
      glGenVertexArrays(1, &gpu.vao);
      glGenBuffers(4, gpu.buffers);
      gpu.owner = g.owner;
    }
    if (gpu.valid && gpu.version == g.version) return gpu;

    auto vertexCount = static_cast<std::uint32_t>(g.positions.size());
    auto indexCount = static_cast<std::uint32_t>(g.indices.size());
    bool hasNormals = !g.normals.empty(), hasColors = !g.colors.empty();
    bool full = !gpu.valid || vertexCount > gpu.vertexCapacity || indexCount > gpu.indexCapacity ||
                hasNormals != gpu.normals || hasColors != gpu.colors ||
                (g.dirtyVertices.Empty() && g.dirtyIndices.Empty());
    glBindVertexArray(gpu.vao);
    auto stream = [&](int slot, GLenum target, const void* data, std::size_t elementSize,
                      std::uint32_t count, std::uint32_t capacity,
                      std::span<const IndexRange> dirty) {
      glBindBuffer(target, gpu.buffers[slot]);
      IndexRange all{0, count};
      if (full) {
        glBufferData(target, capacity * elementSize, nullptr, GL_DYNAMIC_DRAW);
        dirty = {&all, 1};
      }
      for (IndexRange r : dirty) {
        r.end = std::min(r.end, count);
        if (r.Empty()) continue;
        glBufferSubData(target, r.begin * elementSize, r.Count() * elementSize,
                        static_cast<const char*>(data) + r.begin * elementSize);
        stats_.uploadedBytes += r.Count() * elementSize;
      }
    };
    if (full) {
      // Room to grow, so a mesh lengthened every frame reallocates rarely.
      gpu.vertexCapacity = std::max<std::uint32_t>(16, vertexCount + vertexCount / 2);
      gpu.indexCapacity = std::max<std::uint32_t>(48, indexCount + indexCount / 2);
    }
    stream(0, GL_ARRAY_BUFFER, g.positions.data(), sizeof(Vec3), vertexCount, gpu.vertexCapacity,
           g.DirtyVertexSpans());
    if (full) {
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
      glEnableVertexAttribArray(0);
    }
    if (hasNormals) {
      stream(1, GL_ARRAY_BUFFER, g.normals.data(), sizeof(Vec3), vertexCount, gpu.vertexCapacity,
             g.DirtyVertexSpans());
      if (full) {
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glEnableVertexAttribArray(1);
      }
    } else if (full) {
      glDisableVertexAttribArray(1);
    }
    if (hasColors) {
      stream(2, GL_ARRAY_BUFFER, g.colors.data(), sizeof(Vec4), vertexCount, gpu.vertexCapacity,
             g.DirtyVertexSpans());
      if (full) {
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
        glEnableVertexAttribArray(2);
      }
    } else if (full) {
      glDisableVertexAttribArray(2);
    }
    stream(3, GL_ELEMENT_ARRAY_BUFFER, g.indices.data(), sizeof(std::uint32_t), indexCount,
           gpu.indexCapacity, g.DirtyIndexSpans());
    gpu.indexCount = indexCount;
    gpu.normals = hasNormals;
    gpu.colors = hasColors;
    gpu.version = g.version;
    gpu.valid = true;
    return gpu;
  }

  void Release(GpuGeometry& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.buffers[0]) glDeleteBuffers(4, g.buffers);
    g.vao = 0;
  }

  // Drops the copies of sources that are gone or were not drawn for a while.
  void Sweep() {
    std::erase_if(strips_, [&](auto& e) { return e.second.second + 2 < frame_; });
    std::erase_if(particles_, [&](auto& e) { return e.second.second + 2 < frame_; });
    if (frame_ % 60) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.owner.expired() || it->second.lastUsed + 120 < frame_) {
        Release(it->second);
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }

  Program lit_, water_, unlit_, sky_;
  GLuint emptyVao_ = 0;
  MeshBatcher batcher_;
  std::unordered_map<const void*, GpuGeometry> cache_;
  std::unordered_map<const void*, std::pair<std::shared_ptr<Mesh>, std::uint64_t>> strips_;
  std::unordered_map<const void*, std::pair<std::shared_ptr<OwnedGeometry>, std::uint64_t>>
      particles_;
  FrameLight light_;
  Vec3 skyHorizon_{0.8f, 0.9f, 1.0f};
  int width_ = 0, height_ = 0;
  float time_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(const std::string& shaderDir, bool gles) {
  return std::make_unique<GlRenderer>(shaderDir, gles);
}

void DrawStatsBars(const FrameStats& stats, double frameMs, int width, int height) {
  int unit = std::max(2, height / 160);
  int full = std::max(40, width / 3);
  auto bar = [&](int row, float fraction, Vec3 color) {
    int w = static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * full);
    glScissor(unit, height - unit * (2 * row + 2), std::max(1, w), unit);
    glClearColor(color.x, color.y, color.z, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, height - unit * 5, full + 2 * unit, unit * 5);
  glClearColor(0.1f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  float ft = static_cast<float>(frameMs / 33.3);
  bar(0, ft, ft <= 0.5f ? Vec3(0.3f, 0.9f, 0.3f) : Vec3(0.95f, 0.4f, 0.2f));
  bar(1, stats.drawCalls / 100.0f, Vec3(0.3f, 0.6f, 1.0f));
  glScissor(unit + full / 2, height - unit * 2, 1, unit);  // the 16.7 ms notch
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace plat
