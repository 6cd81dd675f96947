// The polyline demo (assets/scenes/polyline_demo.json): a line drawn with the
// pointer on the plane z = 0 becomes a solid mesh through the polyline mesh
// generator, and the mesh a body that falls (a convex mesh collider and a
// rigid body). --summary lists the bodies and where they are.

#include <memory>
#include <vector>

#include "foundation/drawing/kel_mesh_generator.h"
#include "platform/app/summary.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/core/type_builder.h"

namespace brindle_app {
namespace {
using namespace plat;
using tulvane::drawing::KelMeshGenerator;
using tulvane::drawing::KelMeshGeneratorMeshData;

// Collects pointer positions as a stroke while the pointer is down and hands them to the generator
// on release. The generator's event then leads to MakeBody, which turns the mesh into a falling
// object.
class DemoPolylineDrawer : public Component {
  PLAT_COMPONENT(DemoPolylineDrawer, Component)
 public:
  std::shared_ptr<Material> material;
  float minPointSpacing = 0.15f;  // world units between kept points
  static void Declare(TypeBuilder<DemoPolylineDrawer>& t) {
    t.Field("material", &DemoPolylineDrawer::material)
        .Field("minPointSpacing", &DemoPolylineDrawer::minPointSpacing);
  }

  // One entry per body made. Entries stay when their object is destroyed, so the numbering in the
  // names never goes back.
  struct Drawn {
    Ref<Object> body;
    float startY = 0;
    int pieces = 0;
  };
  std::vector<Drawn> drawn;
  // Counts every release, taps included, so it can be higher than the number of bodies.
  int strokes = 0;

  void Start() override {
    generator_ = GetComponent<KelMeshGenerator>();
    // A generator already on the object is used with its own settings; one is added only where
    // there is none.
    if (!generator_) generator_ = Obj().AddComponent<KelMeshGenerator>();
    generator_->OnMeshGenerated.Add([this](const KelMeshGeneratorMeshData& d) { MakeBody(d); });
  }

  void Update() override {
    if (Input::PointerDown()) points_.clear();
    // The release frame is sampled too, so the stroke can reach the place where the pointer was
    // lifted.
    if (Input::PointerHeld() || Input::PointerReleased()) {
      Vec2 p;
      // Spacing is measured from the last kept point, not the last frame: with 0.15, slow moves of
      // 0.1 drop the first and keep the second, now 0.2 away. OnPlane must come first, as it fills
      // p only when it succeeds.
      if (OnPlane(Input::PointerPosition(), p) &&
          (points_.empty() || glm::distance(p, points_.back()) >= minPointSpacing))
        points_.push_back(p);
    }
    if (Input::PointerReleased()) {
      ++strokes;
      // A tap is no line.
      if (points_.size() >= 2) generator_->Generate(points_);
      points_.clear();
    }
  }

 private:
  // Where the pointer's ray meets the plane z = 0.
  static bool OnPlane(Vec2 screen, Vec2& out) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay(Vec3(screen, 0));
    // A ray almost parallel to the plane would meet it extremely far off or not at all, and the
    // division below would blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    // Solves origin.z + t * direction.z = 0. From z = -10 with a direction z of 0.8, t is 12.5;
    // zero or less means the plane is not in front of the ray's origin.
    float t = -ray.origin.z / ray.direction.z;
    if (t <= 0) return false;
    Vec3 hit = ray.GetPoint(t);
    out = {hit.x, hit.y};
    return true;
  }

  void MakeBody(const KelMeshGeneratorMeshData& d) {
    // Centre the mesh on its object, so the body turns about its middle.
    std::shared_ptr<Mesh> mesh = d.Mesh;
    // Taken before the vertices move, because the object is placed at this point later: shifting
    // the mesh one way and the object the other leaves the line where it was drawn.
    Vec3 centre = mesh->GetBounds().center;
    std::vector<Vec3> vertices = mesh->Vertices();
    for (Vec3& v : vertices) v -= centre;
    mesh->SetVertices(vertices);
    // The stored bounds still describe the place before the shift.
    mesh->RecalculateBounds();

    Object* o = GetWorld().CreateObject("Drawn Line " + std::to_string(drawn.size() + 1));
    o->Tf().SetPosition(centre);
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* collider = o->AddComponent<MeshCollider>();
    // A convex collider covers the hull of the points, so a line bent like a U collides as if its
    // hollow were filled.
    collider->SetConvex(true);
    collider->SetGeometry(mesh->Vertices(), mesh->Triangles());
    o->AddComponent<RigidBody>();
    // The starting height is kept so the summary can show it beside the current one, which tells
    // how far the body fell.
    drawn.push_back(
        {o, centre.y, static_cast<int>(mesh->VertexCount() / KelMeshGenerator::kVerticesPerPiece)});
  }

  KelMeshGenerator* generator_ = nullptr;
  std::vector<Vec2> points_;
};
PLAT_REGISTER(DemoPolylineDrawer);

const bool kRegistered = [] {
  Summary::RegisterField("polylineDemo", []() -> Json {
    World* w = World::Current();
    auto* drawer = w ? w->FindObjectOfType<DemoPolylineDrawer>() : nullptr;
    if (!drawer) return nullptr;
    Json bodies = Json::array();
    for (const auto& d : drawer->drawn) {
      // A destroyed body is skipped, so the list can be shorter than the entries kept.
      if (!d.body) continue;
      Vec3 p = d.body->Tf().Position();
      auto* rb = d.body->GetComponent<RigidBody>();
      bodies.push_back({{"name", d.body->Name()},
                        {"pieces", d.pieces},
                        {"startY", d.startY},
                        {"x", p.x},
                        {"y", p.y},
                        {"speed", rb ? glm::length(rb->Velocity()) : 0.0f}});
    }
    return Json{{"errors", w->ErrorCount()}, {"strokes", drawer->strokes}, {"bodies", bodies}};
  });
  return true;
}();

}  // namespace
}  // namespace brindle_app
