/*
 * Fills a GeometryView from a mesh or from renderer-built geometry, copying no vertex data for the
 * latter.
 */
#include "platform/gfx/geometry.h"

namespace plat {

GeometryView GeometryView::Of(const std::shared_ptr<Mesh>& mesh) {
  GeometryView v;
  v.key = mesh.get();
  v.owner = mesh;
  v.positions = mesh->Vertices();
  // Normals of another length are left out, so a backend never reads past their end.
  if (mesh->Normals().size() == mesh->Vertices().size()) v.normals = mesh->Normals();
  v.indices = mesh->Triangles();
  v.version = mesh->Version();
  v.dirtyVertices = mesh->DirtyVertices();
  v.dirtyIndices = mesh->DirtyIndices();
  return v;
}

// The spans point into the vectors of `g`; resizing those invalidates the view.
GeometryView ViewOf(const std::shared_ptr<OwnedGeometry>& g) {
  GeometryView v;
  v.key = g.get();
  v.owner = g;
  v.positions = g->positions;
  if (g->normals.size() == g->positions.size()) v.normals = g->normals;
  if (g->colors.size() == g->positions.size()) v.colors = g->colors;
  v.indices = g->indices;
  v.version = g->version;
  v.dirtyVertices = g->dirtyVertices;
  v.dirtyIndices = g->dirtyIndices;
  v.vertexSpans = g->vertexSpans;
  v.indexSpans = g->indexSpans;
  return v;
}

}  // namespace plat
