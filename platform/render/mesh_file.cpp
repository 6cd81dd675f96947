// The file form of a mesh, read as a mesh asset file or inline in a scene
// (a state dump carries the meshes built at run time this way):
//   {"asset": "Mesh", "vertices": [[x, y, z], ...], "indices": [i, ...],
//    "uvs": [[u, v], ...], "normals": [[x, y, z], ...], "dynamic": true}
// Only "vertices" is required. Normals are written as they are, so a mesh
// read back is the same bit for bit, whether it recalculated them or not.

#include <nlohmann/json.hpp>

#include "platform/core/fields_json.h"
#include "platform/core/hash.h"
#include "platform/render/mesh.h"

namespace plat {
namespace {

// Mesh lists hold plain values, never references.
class NoRefs : public FieldReader {
 public:
  Object* ResolveObject(const Json&) override { throw FieldError("a mesh holds no references"); }
  Component* ResolveComponent(const Json&, const TypeInfo&) override {
    throw FieldError("a mesh holds no references");
  }
  std::shared_ptr<Asset> ResolveAsset(const Json&, const TypeInfo&) override {
    throw FieldError("a mesh holds no references");
  }
};

template <class T>
std::vector<T> ReadList(const Json& file, const char* key) {
  std::vector<T> out;
  if (!file.contains(key)) return out;
  NoRefs none;
  try {
    FieldTraits<std::vector<T>>::Read(out, file[key], none);
  } catch (const FieldError& e) {
    throw FieldError(std::string("\"") + key + "\": " + e.what());
  }
  return out;
}

template <class T>
Json WriteList(const std::vector<T>& v, FieldWriter& w) {
  return FieldTraits<std::vector<T>>::Write(v, w);
}

std::shared_ptr<Asset> ParseMesh(const Json& file, FieldReader&) {
  if (!file.contains("vertices")) throw FieldError("a mesh needs \"vertices\"");
  auto mesh = Mesh::Create();
  try {
    mesh->SetVertices(ReadList<Vec3>(file, "vertices"));
    mesh->SetTriangles(ReadList<std::uint32_t>(file, "indices"));
    mesh->SetUVs(ReadList<Vec2>(file, "uvs"));
    std::vector<Vec3> normals = ReadList<Vec3>(file, "normals");
    if (!normals.empty() && normals.size() != mesh->Vertices().size())
      throw FieldError("\"normals\": " + std::to_string(normals.size()) + " normals for " +
                       std::to_string(mesh->Vertices().size()) + " vertices");
    mesh->SetNormals(std::move(normals));
  } catch (const FieldError&) {
    throw;
  } catch (const std::exception& e) {
    throw FieldError(e.what());
  }
  if (file.contains("dynamic")) {
    if (!file["dynamic"].is_boolean()) throw FieldError("\"dynamic\" must be true or false");
    mesh->MarkDynamic(file["dynamic"].get<bool>());
  }
  return mesh;
}

Json WriteMesh(const Asset& asset, FieldWriter& w) {
  const auto& mesh = static_cast<const Mesh&>(asset);
  Json j = Json::object();
  j["vertices"] = WriteList(mesh.Vertices(), w);
  j["indices"] = WriteList(mesh.Triangles(), w);
  if (!mesh.UVs().empty()) j["uvs"] = WriteList(mesh.UVs(), w);
  if (!mesh.Normals().empty()) j["normals"] = WriteList(mesh.Normals(), w);
  if (mesh.IsDynamic()) j["dynamic"] = true;
  return j;
}

std::uint64_t HashMesh(const Asset& asset) {
  const auto& mesh = static_cast<const Mesh&>(asset);
  return StateHasher()
      .List(mesh.Vertices())
      .List(mesh.Triangles())
      .List(mesh.UVs())
      .List(mesh.Normals())
      .Value(mesh.IsDynamic())
      .Get();
}

const bool kMeshFile [[maybe_unused]] = [] {
  AssetDatabase::RegisterParser("Mesh", ParseMesh);
  AssetDatabase::RegisterInlineWriter("Mesh", WriteMesh, HashMesh);
  return true;
}();

}  // namespace
}  // namespace plat
