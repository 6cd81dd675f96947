/*
 * Turns level triangles into a navigation mesh and answers nearest-point and path-length questions
 * on it. Boxes and triangle lists are first gathered in world space, then Build checks the
 * settings, converts them to grid cells and runs the voxel, region, contour and polygon steps,
 * ending in a mesh with a query object on top. Both live in Impl, which the queries only read, so
 * Build has to succeed before anything can be asked. The desktop calls Recast and Detour directly,
 * while the browser build passes the same input to the page's module through webnav. A failed
 * Build returns null and gives its reason through the optional error string.
 */
#include "platform/navigation/nav_mesh.h"

#ifndef __EMSCRIPTEN__
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/nav_backend.h"
#include "platform/navigation/navigation_settings.h"

namespace plat {
namespace {

// Detour's DT_VERTS_PER_POLYGON, the most a polygon may have.
constexpr int kMaxVertsPerPoly = 6;

// Always returns false, so ValidSettings can return the call itself; Build uses it only for the
// message and returns null on its own. A null `error` means the caller does not want the reason.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Runs before any conversion because FillBuildConfig divides by the cell size and height. The
// tests are negated comparisons so that NaN fails too: NaN >= 0 is false, hence !(NaN >= 0)
// refuses it, where NaN < 0 would let it through.
bool ValidSettings(const NavMeshSettings& s, std::string* error) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight))
    return Fail(error, "cell size and height must be above 0");
  if (!positive(s.agentHeight) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0))
    return Fail(error, "agent height must be above 0, radius and climb at least 0");
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
    return Fail(error, "agent slope must be in [0, 90)");
  if (s.vertsPerPoly < 3 || s.vertsPerPoly > kMaxVertsPerPoly)
    return Fail(error,
                "vertices per polygon must be in [3, " + std::to_string(kMaxVertsPerPoly) + "]");
  return true;
}

#ifndef __EMSCRIPTEN__
// The constant is spelled out by hand because the browser build does not include Detour's headers;
// this keeps it equal to Detour's own.
static_assert(kMaxVertsPerPoly == DT_VERTS_PER_POLYGON);
// The search nodes one path query may use. A search that runs out of them yields a partial path,
// which PathLength treats as no path.
constexpr int kMaxQueryNodes = 2048;
// The longest polygon path PathLength can hold. A longer one is cut off before its goal polygon
// and so also counts as no path.
constexpr int kMaxPathPolys = 256;

// Owners of Recast's intermediate results.
struct RcFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// Recast's objects have to go back through its own free functions. Holding them this way lets
// Build return early at any stage without leaking the earlier results.
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
// The query goes first because it refers to the mesh. Either pointer may still be null when Build
// stopped halfway; Detour's free functions accept that.
NavMesh::Impl::~Impl() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}
#else
NavMesh::Impl::~Impl() {
  webnav::FreeMesh(handle);
}
#endif

// Bits 0, 1 and 2 of the corner number pick the sign of x, y and z: corner 5 (binary 101) is +x,
// -y, +z. The centre is added before the transform, so the placement's rotation and scale apply to
// it as well.
void NavMeshGeometry::AddBox(const Mat4& m, Vec3 center, Vec3 size) {
  Vec3 h = size * 0.5f;
  // Shapes share one vertex list, so the new indices start after the vertices already there.
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    vertices.push_back(Vec3(m * Vec4(center + corner, 1)));
  }
  Vec3 mid = Vec3(m * Vec4(center, 1));
  // Two triangles a face; each is wound to face away from the box's middle,
  // so placements that mirror the box keep their top walkable.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    const int quad[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : quad) {
      int a = base + t[0], b = base + t[1], c = base + t[2];
      // A negative dot product means the normal points into the box, and swapping two corners
      // flips it. For a unit box at the origin, the top's first triangle 2, 3, 7 has normal (0,
      // -1, 0) while `out` has y = 0.5; the dot product is -0.5, so it becomes 2, 7, 3 and faces
      // up.
      Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      Vec3 out = (vertices[a] + vertices[b] + vertices[c]) / 3.0f - mid;
      if (glm::dot(n, out) < 0) std::swap(b, c);
      triangles.insert(triangles.end(), {a, b, c});
    }
  }
}

// All vertices are appended, even those no kept triangle uses, so they still count towards the
// bounds Build takes its grid from.
void NavMeshGeometry::AddTriangles(const Mat4& m, const std::vector<Vec3>& verts,
                                   const std::vector<std::uint32_t>& indices) {
  int base = static_cast<int>(vertices.size());
  for (const Vec3& v : verts) vertices.push_back(Vec3(m * Vec4(v, 1)));
  // A mirroring placement turns the winding over: undo it.
  bool mirrored = glm::determinant(Mat3(m)) < 0;
  // Adding 2 to i, rather than subtracting it from the unsigned size, keeps an empty list from
  // wrapping round. Leftover indices are dropped: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Indices are checked against this call's vertices before `base` is added; afterwards a bad
    // one could land on another shape's vertex. Only the triangle concerned is left out.
    if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue;
    if (mirrored) std::swap(b, c);
    triangles.insert(triangles.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                       base + static_cast<int>(c)});
  }
}

namespace {
// The settings in Recast's cells, for the desktop's rcConfig and the page's
// build configuration alike (their fields have the same names).
template <class Config>
void FillBuildConfig(Config& cfg, const NavMeshSettings& s) {
  // Every cell count below depends on cs and ch, so these are set first.
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is not made smaller or
  // more able than asked. With cell size 0.3 and cell height 0.2, a height of 1.9 becomes 10
  // cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // A length below one cell truncates to 0, which Recast takes as no limit on edge length.
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are the side of a square in cells, while Recast wants its area: 8 becomes 64.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // Both detail settings are given in cells and scaled to world units here: a distance of 6 with
  // cell size 0.5 samples every 3 units. Below 0.9 the distance becomes 0, which turns off
  // sampling inside the polygons.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
}
}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because unique_ptr can only delete Impl where its
// definition is known.
NavMesh::~NavMesh() = default;

#ifndef __EMSCRIPTEN__
// Each stage consumes the one before: triangles, solid height field, compact field, contours,
// polygons, height detail, and finally Detour's packed tile. Any failure ends the build with null.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& g, const NavMeshSettings& s,
                                        std::string* error) {
  if (!ValidSettings(s, error)) return nullptr;
  if (g.Empty()) {
    Fail(error, "no walkable geometry");
    return nullptr;
  }
  // Recast reads flat float triples, so this relies on Vec3 being three packed floats. Triangles
  // from the two Add methods come with vertices, so element 0 exists once Empty has been ruled
  // out.
  const float* verts = &g.vertices[0].x;
  const int nverts = static_cast<int>(g.vertices.size());
  const int ntris = g.TriangleCount();

  rcConfig cfg{};
  FillBuildConfig(cfg, s);
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // cfg.height is the grid's size along z, not the level's vertical extent. A 100 by 80 level with
  // 0.5 cells gives 200 x 160.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A level far larger than a course is a mistake, not a mesh to build.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
    Fail(error, "walkable geometry spans " + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells: outside what one mesh holds");
    return nullptr;
  }

  rcContext ctx(false);
  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    Fail(error, "out of memory for the height field");
    return nullptr;
  }
  // Marking only touches triangles within the slope limit, so the rest must start out as
  // RC_NULL_AREA. Those are still rasterised and stand as obstacles.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, g.triangles.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, g.triangles.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    Fail(error, "could not rasterise the walkable geometry");
    return nullptr;
  }
  // The order matters: this filter makes low obstacles walkable again if they can be climbed, and
  // the next two take ledges and spans with too little headroom away. Run last, it could undo
  // their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  // The short-circuit order is the order of the work. Erosion pulls the area in by the agent's
  // radius, so a point on the mesh leaves room for its body, and the regions are grown from the
  // distance field, which must exist first.
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Fail(error, "could not partition the walkable area");
    return nullptr;
  }
  RcPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    Fail(error, "could not trace the walkable area's outlines");
    return nullptr;
  }
  RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    Fail(error, "could not build the polygons");
    return nullptr;
  }
  // Geometry that is too steep or too narrow can pass every stage and still leave nothing, so an
  // empty result is tested for separately.
  if (poly->npolys == 0) {
    Fail(error,
         fmt::format(
             "the walkable geometry gives no polygon wide enough for an agent of radius {:g}",
             s.agentRadius));
    return nullptr;
  }
  // Polygons store 16-bit vertex indices, with 0xffff marking an unused corner.
  if (poly->nverts >= 0xffff) {
    Fail(error, "too many polygon vertices for one mesh");
    return nullptr;
  }
  RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    Fail(error, "could not build the height detail");
    return nullptr;
  }
  // Queries find only polygons whose flags pass their filter: every
  // walkable polygon gets the walk flag.
  for (int i = 0; i < poly->npolys; ++i) {
    // Area 0 stands for walkable ground from here on, and the filter's cost for it is left at its
    // default. A polygon with no flags can never match the include mask set further down.
    if (poly->areas[i] == RC_WALKABLE_AREA) {
      poly->areas[i] = 0;
      poly->flags[i] = kNavWalkableFlag;
    } else {
      poly->flags[i] = 0;
    }
  }

  // The parameters only point into `poly` and `detail`, so both must outlive dtCreateNavMeshData,
  // which copies them into a block of its own.
  dtNavMeshCreateParams p{};
  p.verts = poly->verts;
  p.vertCount = poly->nverts;
  p.polys = poly->polys;
  p.polyAreas = poly->areas;
  p.polyFlags = poly->flags;
  p.polyCount = poly->npolys;
  p.nvp = poly->nvp;
  p.detailMeshes = detail->meshes;
  p.detailVerts = detail->verts;
  p.detailVertsCount = detail->nverts;
  p.detailTris = detail->tris;
  p.detailTriCount = detail->ntris;
  // Detour takes these three in world units, unlike the cell counts Recast was given.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, poly->bmin);
  rcVcopy(p.bmax, poly->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    Fail(error, "could not pack the navigation data");
    return nullptr;
  }

  std::unique_ptr<NavMesh> out(new NavMesh());
  Impl& im = *out->impl_;
  im.mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA makes the mesh the owner of the data once init succeeds, so the returns
  // after this block must not free it; ~Impl does so through the mesh.
  if (!im.mesh || dtStatusFailed(im.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // a tile that was not added is not the mesh's
    Fail(error, "could not set up the navigation mesh");
    return nullptr;
  }
  im.query = dtAllocNavMeshQuery();
  if (!im.query || dtStatusFailed(im.query->init(im.mesh, kMaxQueryNodes))) {
    Fail(error, "could not set up the navigation queries");
    return nullptr;
  }
  im.filter.setIncludeFlags(kNavWalkableFlag);
  im.filter.setExcludeFlags(0);
  im.polygons = poly->npolys;
  // The polygons' own extent: the grid's bounds include the eroded edges.
  for (int k = 0; k < 3; ++k) {
    im.bmin[k] = INFINITY;
    im.bmax[k] = -INFINITY;
  }
  for (int i = 0; i < poly->nverts; ++i) {
    const unsigned short* v = &poly->verts[i * 3];
    // Vertices are stored as grid steps from bmin, x and z in cell sizes and y in cell heights.
    // With bmin at 0, cs 0.5 and ch 0.2, the vertex (10, 4, 6) lies at (5, 0.8, 3).
    const float p[3] = {poly->bmin[0] + v[0] * cfg.cs, poly->bmin[1] + v[1] * cfg.ch,
                        poly->bmin[2] + v[2] * cfg.cs};
    for (int k = 0; k < 3; ++k) {
      im.bmin[k] = std::min(im.bmin[k], p[k]);
      im.bmax[k] = std::max(im.bmax[k], p[k]);
    }
  }
  return out;
}
#else
// The same steps on the page's Recast module (nav_web.h).
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& g, const NavMeshSettings& s,
                                        std::string* error) {
  if (!ValidSettings(s, error)) return nullptr;
  if (g.Empty()) {
    Fail(error, "no walkable geometry");
    return nullptr;
  }
  webnav::BuildConfig cfg;
  FillBuildConfig(cfg, s);
  // The module needs the agent in world units as well as in cells; the desktop build gives the
  // same values to dtNavMeshCreateParams.
  cfg.agentHeight = s.agentHeight;
  cfg.agentRadius = s.agentRadius;
  cfg.agentMaxClimb = s.agentMaxClimb;
  // Recast's bounds and grid size, as rcCalcBounds and rcCalcGridSize make them.
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] = INFINITY;
    cfg.bmax[k] = -INFINITY;
  }
  for (const Vec3& v : g.vertices)
    for (int k = 0; k < 3; ++k) {
      cfg.bmin[k] = std::min(cfg.bmin[k], v[k]);
      cfg.bmax[k] = std::max(cfg.bmax[k], v[k]);
    }
  // Adding 0.5 before truncating rounds to the nearest cell: 10.3 / 0.5 = 20.6 gives 21. An extent
  // under half a cell gives 0 and is refused below.
  cfg.width = static_cast<int>((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5f);
  cfg.height = static_cast<int>((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5f);
  // A level far larger than a course is a mistake, not a mesh to build.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
    Fail(error, "walkable geometry spans " + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells: outside what one mesh holds");
    return nullptr;
  }
  std::unique_ptr<NavMesh> out(new NavMesh());
  Impl& im = *out->impl_;
  std::string why;
  // The polygon count and bounds are written straight into Impl; a handle of 0 means failure, with
  // the reason in `why`.
  im.handle =
      webnav::BuildMesh(&g.vertices[0].x, static_cast<int>(g.vertices.size()), g.triangles.data(),
                        g.TriangleCount(), cfg, &im.polygons, im.bmin, im.bmax, &why);
  if (!im.handle) {
    // rfind from position 0 tests only the start of the text. The message is rebuilt so that the
    // radius reads as it does on the desktop, which depends on this prefix matching the module's
    // wording.
    if (why.rfind("the walkable geometry gives no polygon", 0) == 0)
      why = fmt::format(
          "the walkable geometry gives no polygon wide enough for an agent of radius {:g}",
          s.agentRadius);
    Fail(error, why);
    return nullptr;
  }
  return out;
}
#endif

int NavMesh::PolygonCount() const {
  return impl_->polygons;
}
Vec3 NavMesh::BoundsMin() const {
  return {impl_->bmin[0], impl_->bmin[1], impl_->bmin[2]};
}
Vec3 NavMesh::BoundsMax() const {
  return {impl_->bmax[0], impl_->bmax[1], impl_->bmax[2]};
}

#ifndef __EMSCRIPTEN__
// The search box reaches `ext` to either side of p on each axis. Detour reports success even when
// the box holds no polygon, leaving `ref` at 0, so both are checked.
std::optional<Vec3> NavMesh::FindNearest(Vec3 p, Vec3 ext) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
  dtPolyRef ref = 0;
  Vec3 out;
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, &ext.x, &impl_->filter, &ref, &out.x)) ||
      !ref)
    return std::nullopt;
  return out;
}

// Snaps both ends to the mesh, finds the polygons between them, pulls the path straight and adds
// up its legs. Ends that snap to the same point give 0, which is not the same as nullopt.
std::optional<float> NavMesh::PathLength(Vec3 from, Vec3 to, Vec3 ext) const {
  const dtNavMeshQuery& q = *impl_->query;
  dtPolyRef a = 0, b = 0;
  Vec3 pa, pb;
  if (dtStatusFailed(q.findNearestPoly(&from.x, &ext.x, &impl_->filter, &a, &pa.x)) || !a)
    return std::nullopt;
  if (dtStatusFailed(q.findNearestPoly(&to.x, &ext.x, &impl_->filter, &b, &pb.x)) || !b)
    return std::nullopt;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  dtStatus st = q.findPath(a, b, &pa.x, &pb.x, &impl_->filter, path, &n, kMaxPathPolys);
  // For a goal it cannot reach, Detour still succeeds with a path to the closest polygon it found,
  // so the last polygon has to be the goal's.
  if (dtStatusFailed(st) || n == 0 || path[n - 1] != b) return std::nullopt;
  float corners[kMaxPathPolys * 3];
  int nc = 0;
  if (dtStatusFailed(
          q.findStraightPath(&pa.x, &pb.x, path, n, corners, nullptr, nullptr, &nc, kMaxPathPolys)))
    return std::nullopt;
  float length = 0;
  // Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 3 + 4 = 7. Each leg is a straight line, so
  // bumps between corners add nothing.
  for (int i = 1; i < nc; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  return length;
}
#else
std::optional<Vec3> NavMesh::FindNearest(Vec3 p, Vec3 ext) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
  Vec3 out;
  if (!webnav::Nearest(impl_->handle, p, ext, &out)) return std::nullopt;
  return out;
}

std::optional<float> NavMesh::PathLength(Vec3 from, Vec3 to, Vec3 ext) const {
  float length = webnav::PathLength(impl_->handle, from, to, ext);
  // Written as a negation so that NaN counts as no path along with negative results; 0 is a valid
  // length.
  if (!(length >= 0)) return std::nullopt;
  return length;
}
#endif

}  // namespace plat
