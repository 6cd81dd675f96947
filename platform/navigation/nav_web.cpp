/*
 * Runs navigation in the browser in two halves. The EM_JS functions drive Recast, Detour and its
 * crowd and keep the resulting objects in a map under integer handles; the webnav functions below
 * pack arguments for them and turn results into the engine's types. BuildMesh comes first, as it
 * creates the shared JavaScript state and gives the mesh handle; MakeCrowd needs that handle, and
 * the agent calls need the crowd's handle and a slot from AddAgent. Arrays and multi-value results
 * travel through WebAssembly memory as byte addresses, which JavaScript shifts right by 2 to index
 * 32-bit values.
 */
#ifdef __EMSCRIPTEN__
#include "platform/navigation/nav_web.h"

#include <emscripten.h>

#include "platform/navigation/nav_mesh.h"

// The JavaScript side keeps its Recast objects in Module.brindleNav.objects
// under integer handles. Detour's statuses are unsigned: failure is the top bit.
// clang-format off
EM_JS(int, brindle_nav_setup, (), {
  if (Module.brindleNav) return 1;
  const rc = Module.recast;
  if (!rc || !rc.Recast) return 0;
  // Recast logs and times through this; the game wants neither.
  const impl = new rc.RecastBuildContextJsImpl();
  impl.resetLog = () => {};
  impl.log = () => {};
  impl.resetTimers = () => {};
  impl.startTimer = () => {};
  impl.stopTimer = () => {};
  impl.getAccumulatedTime = () => 0;
  Module.brindleNav = {
    rc: rc,
    recast: new rc.Recast(),
    ctx: new rc.RecastBuildContext(impl),
    objects: new Map(),
    next: 1,
    failed: (status) => (status & 0x80000000) !== 0,
    put: function(o) { const h = this.next++; this.objects.set(h, o); return h; },
  };
  return 1;
});

// Returns a mesh handle, or a negative stage that failed (nav_web.cpp's kStages).
EM_JS(int, brindle_nav_build, (const float* verts, int nverts, const int* tris, int ntris,
                               const float* fcfg, const int* icfg, int walkFlag, int maxNodes,
                               float* out), {
  const N = Module.brindleNav, rc = N.rc, R = N.recast, ctx = N.ctx;
  const cs = HEAPF32[fcfg >> 2], ch = HEAPF32[(fcfg >> 2) + 1];
  const slope = HEAPF32[(fcfg >> 2) + 2], simpl = HEAPF32[(fcfg >> 2) + 3];
  const dsd = HEAPF32[(fcfg >> 2) + 4], dsme = HEAPF32[(fcfg >> 2) + 5];
  const bmin = Array.from(HEAPF32.subarray((fcfg >> 2) + 6, (fcfg >> 2) + 9));
  const bmax = Array.from(HEAPF32.subarray((fcfg >> 2) + 9, (fcfg >> 2) + 12));
  const aH = HEAPF32[(fcfg >> 2) + 12], aR = HEAPF32[(fcfg >> 2) + 13], aC = HEAPF32[(fcfg >> 2) + 14];
  const I = (k) => HEAP32[(icfg >> 2) + k];
  const wH = I(0), wC = I(1), wR = I(2), maxEdge = I(3), minArea = I(4), mergeArea = I(5);
  const nvp = I(6), width = I(7), height = I(8);

  const made = [];
  const keep = (o) => { made.push(o); return o; };
  const fv = keep(new rc.FloatArray());
  fv.copy(HEAPF32.subarray(verts >> 2, (verts >> 2) + nverts * 3), nverts * 3);
  const it = keep(new rc.IntArray());
  it.copy(HEAP32.subarray(tris >> 2, (tris >> 2) + ntris * 3), ntris * 3);
  const areas = keep(new rc.UnsignedCharArray());
  areas.resize(ntris);
  for (let i = 0; i < ntris; ++i) areas.set(i, 0);
  let hf = null, chf = null, cset = null, pm = null, dm = null;
  const done = (result) => {
    if (dm) R.freePolyMeshDetail(dm);
    if (pm) R.freePolyMesh(pm);
    if (cset) R.freeContourSet(cset);
    if (chf) R.freeCompactHeightfield(chf);
    if (hf) R.freeHeightfield(hf);
    for (const o of made) rc.destroy(o);
    return result;
  };
  hf = R.allocHeightfield();
  if (!R.createHeightfield(ctx, hf, width, height, bmin, bmax, cs, ch)) return done(-1);
  R.markWalkableTriangles(ctx, slope, fv, nverts, it, ntris, areas);
  if (!R.rasterizeTriangles(ctx, fv, nverts, it, areas, ntris, hf, wC)) return done(-2);
  R.filterLowHangingWalkableObstacles(ctx, wC, hf);
  R.filterLedgeSpans(ctx, wH, wC, hf);
  R.filterWalkableLowHeightSpans(ctx, wH, hf);
  chf = R.allocCompactHeightfield();
  if (!R.buildCompactHeightfield(ctx, wH, wC, hf, chf) || !R.erodeWalkableArea(ctx, wR, chf) ||
      !R.buildDistanceField(ctx, chf) || !R.buildRegions(ctx, chf, 0, minArea, mergeArea))
    return done(-3);
  cset = R.allocContourSet();
  // Wall edges tessellated, as Recast's own default.
  if (!R.buildContours(ctx, chf, simpl, maxEdge, cset, 1)) return done(-4);
  pm = R.allocPolyMesh();
  if (!R.buildPolyMesh(ctx, cset, nvp, pm)) return done(-5);
  const npolys = pm.get_npolys(), nv = pm.get_nverts();
  if (npolys === 0) return done(-6);
  if (nv >= 0xffff) return done(-7);
  dm = R.allocPolyMeshDetail();
  if (!R.buildPolyMeshDetail(ctx, pm, chf, dsd, dsme, dm)) return done(-8);
  // Queries find only flagged polygons: every walkable one gets the walk flag.
  const walkable = R.get_WALKABLE_AREA();
  for (let i = 0; i < npolys; ++i) {
    if (pm.get_areas(i) === walkable) {
      // Detour looks up a polygon's travel cost by its area number, so putting all walkable
      // polygons in area 0 gives them one common cost.
      pm.set_areas(i, 0);
      pm.set_flags(i, walkFlag);
    } else {
      // No flag matches the filter's include flags, so queries and the crowd pass this polygon
      // over.
      pm.set_flags(i, 0);
    }
  }
  const params = keep(new rc.dtNavMeshCreateParams());
  const builder = keep(new rc.DetourNavMeshBuilder());
  builder.setPolyMeshCreateParams(params, pm);
  builder.setPolyMeshDetailCreateParams(params, dm);
  params.set_walkableHeight(aH);
  params.set_walkableRadius(aR);
  params.set_walkableClimb(aC);
  params.set_cs(cs);
  params.set_ch(ch);
  params.set_buildBvTree(true);
  const data = builder.createNavMeshData(params);
  if (!data.get_success()) return done(-9);
  const mesh = new rc.NavMesh();
  if (!mesh.initSolo(data.get_navMeshData())) {
    // The wrapper is not yet in the object map, so no later free could reach it; done() releases
    // only the Recast build data.
    rc.destroy(mesh);
    return done(-10);
  }
  const query = new rc.NavMeshQuery();
  if (N.failed(query.init(mesh, maxNodes))) {
    rc.destroy(query);
    // destroy() releases the Detour mesh inside the wrapper and has to run while the wrapper still
    // exists, hence before rc.destroy.
    mesh.destroy();
    rc.destroy(mesh);
    return done(-11);
  }
  const filter = new rc.dtQueryFilter();
  filter.setIncludeFlags(walkFlag);
  filter.setExcludeFlags(0);
  // The polygons' own extent: the grid's bounds include the eroded edges.
  const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
  const pbmin = [pm.get_bmin(0), pm.get_bmin(1), pm.get_bmin(2)];
  const scale = [cs, ch, cs];
  for (let i = 0; i < nv; ++i)
    for (let k = 0; k < 3; ++k) {
      // Recast stores mesh vertices as whole cells from the grid's lower corner, with height in
      // units of ch. With a corner at x = -10 and cs = 0.3, vertex value 20 lies at -10 + 20 * 0.3
      // = -4.
      const p = pbmin[k] + pm.get_verts(i * 3 + k) * scale[k];
      lo[k] = Math.min(lo[k], p);
      hi[k] = Math.max(hi[k], p);
    }
  for (let k = 0; k < 3; ++k) {
    // Layout of `out`, which BuildMesh reads back: 0 to 2 the lower bounds, 3 to 5 the upper
    // bounds, 6 the polygon count.
    HEAPF32[(out >> 2) + k] = lo[k];
    HEAPF32[(out >> 2) + 3 + k] = hi[k];
  }
  HEAPF32[(out >> 2) + 6] = npolys;
  done(0);
  return N.put({ mesh: mesh, query: query, filter: filter,
                 ref: new rc.UnsignedIntRef(), point: new rc.Vec3(), over: new rc.BoolRef() });
});

// Frees a mesh or a crowd, told apart by the `crowd` member. An unknown or already freed handle
// does nothing, and since handles only count up, an old one never names a newer object. A crowd
// walks the mesh it was made on, so that mesh must outlive it.
EM_JS(void, brindle_nav_free, (int h), {
  const N = Module.brindleNav;
  const o = N && N.objects.get(h);
  if (!o) return;
  N.objects.delete(h);
  if (o.crowd) {
    N.rc.destroy(o.crowd);
    N.rc.destroy(o.params);
    // A crowd entry has none of the mesh members released below, so it must stop here.
    return;
  }
  for (const k of ["ref", "point", "over", "filter", "query"]) N.rc.destroy(o[k]);
  o.mesh.destroy();
  N.rc.destroy(o.mesh);
});

// The nearest polygon's reference (0: none); its point goes to `out`.
EM_JS(int, brindle_nav_nearest, (int h, float x, float y, float z, float ex, float ey, float ez,
                                 float* out), {
  const N = Module.brindleNav, m = N.objects.get(h);
  m.ref.set_value(0);
  if (N.failed(m.query.findNearestPoly([x, y, z], [ex, ey, ez], m.filter, m.ref, m.point, m.over)))
    return 0;
  const ref = m.ref.get_value();
  if (!ref) return 0;
  if (out) {
    // `out` is written only when a polygon was found; after a miss the caller's point keeps its
    // old value.
    HEAPF32[out >> 2] = m.point.get_x();
    HEAPF32[(out >> 2) + 1] = m.point.get_y();
    HEAPF32[(out >> 2) + 2] = m.point.get_z();
  }
  return ref;
});

// Measures the walk from `a` to `b`, which must already lie on polygons `ra` and `rb`. It first
// finds the chain of polygons, then pulls a straight line through it and adds up the pieces. The
// result is -1 when no complete path exists.
EM_JS(float, brindle_nav_path_length, (int h, const float* a, const float* b, int ra, int rb,
                                       int maxPolys), {
  const N = Module.brindleNav, rc = N.rc, m = N.objects.get(h);
  const pa = Array.from(HEAPF32.subarray(a >> 2, (a >> 2) + 3));
  const pb = Array.from(HEAPF32.subarray(b >> 2, (b >> 2) + 3));
  const path = new rc.UnsignedIntArray(), corners = new rc.FloatArray();
  const flags = new rc.UnsignedCharArray(), refs = new rc.UnsignedIntArray(), count = new rc.IntRef();
  try {
    // References are unsigned in Detour but cross from C++ as signed ints; `>>> 0` turns a
    // negative value back into the unsigned one, so -1 becomes 4294967295.
    if (N.failed(m.query.findPath(ra >>> 0, rb >>> 0, pa, pb, m.filter, path, maxPolys))) return -1;
    const n = path.get_size();
    // When the goal cannot be reached, findPath still succeeds with a path to the closest polygon
    // it got to. Only a last polygon equal to `rb` proves that the walk arrives; the test for 0
    // comes first so that get(n - 1) has an element to read.
    if (n === 0 || path.get(n - 1) !== (rb >>> 0)) return -1;
    if (N.failed(m.query.findStraightPath(pa, pb, path, corners, flags, refs, count, maxPolys, 0)))
      return -1;
    let length = 0;
    // Corners lie as x, y, z triples, so for i = 1 the differences are elements 3, 4, 5 minus 0,
    // 1, 2. Corners (0,0,0), (3,0,4) and (3,0,10) add 5 and then 6, giving 11. Fewer than two
    // corners give 0.
    for (let i = 1; i < count.get_value(); ++i) {
      const dx = corners.get(i * 3) - corners.get(i * 3 - 3);
      const dy = corners.get(i * 3 + 1) - corners.get(i * 3 - 2);
      const dz = corners.get(i * 3 + 2) - corners.get(i * 3 - 1);
      length += Math.sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
  } finally {
    for (const o of [path, corners, flags, refs, count]) rc.destroy(o);
  }
});

EM_JS(int, brindle_crowd_make, (int meshHandle, int maxAgents, float maxRadius, int walkFlag,
                                const unsigned char* levels), {
  const N = Module.brindleNav, rc = N.rc, m = N.objects.get(meshHandle);
  const crowd = new rc.dtCrowd();
  if (!crowd.init(maxAgents, maxRadius, m.mesh.getNavMesh())) {
    rc.destroy(crowd);
    // 0 can stand for failure because handles start at 1.
    return 0;
  }
  // Avoidance qualities from coarse to fine: more sampled velocities cost
  // more but find gaps between neighbours better.
  const ap = crowd.getObstacleAvoidanceParams(0);
  ap.set_velBias(0.5);
  for (let i = 0; i < 4; ++i) {
    // Each quality takes three bytes: divisions, rings, depth. They are bytes, so the address
    // indexes HEAPU8 without a shift.
    ap.set_adaptiveDivs(HEAPU8[levels + i * 3]);
    ap.set_adaptiveRings(HEAPU8[levels + i * 3 + 1]);
    ap.set_adaptiveDepth(HEAPU8[levels + i * 3 + 2]);
    crowd.setObstacleAvoidanceParams(i, ap);
  }
  const f = crowd.getEditableFilter(0);
  f.setIncludeFlags(walkFlag);
  f.setExcludeFlags(0);
  return N.put({ crowd: crowd, params: new rc.dtCrowdAgentParams(), utils: new rc.CrowdUtils() });
});

// Fills the crowd's one parameter block: radius, height, acceleration,
// speed, update flags and avoidance quality.
EM_JS(void, brindle_crowd_params, (int h, float r, float height, float acc, float speed, int flags,
                                   int avoid), {
  const p = Module.brindleNav.objects.get(h).params;
  p.set_radius(r);
  p.set_height(height);
  p.set_maxAcceleration(acc);
  p.set_maxSpeed(speed);
  // Neighbours and walls within a few radii matter for steering.
  p.set_collisionQueryRange(Math.max(0.1, r * 12));
  p.set_pathOptimizationRange(Math.max(0.1, r * 30));
  p.set_separationWeight(2);
  p.set_updateFlags(flags);
  p.set_obstacleAvoidanceType(avoid);
  p.set_queryFilterType(0);
});

// Adds the agent with whatever brindle_crowd_params last wrote to the crowd's parameter block, so
// that call has to come right before this one. Detour returns -1 when no slot is free.
EM_JS(int, brindle_crowd_add, (int h, float x, float y, float z), {
  const c = Module.brindleNav.objects.get(h);
  return c.crowd.addAgent([x, y, z], c.params);
});

// Also takes its values from the shared block, which must have been filled for this slot just
// before. Detour copies them into the agent, so the block can be reused for the next one.
EM_JS(void, brindle_crowd_update_agent, (int h, int slot), {
  const c = Module.brindleNav.objects.get(h);
  c.crowd.updateAgentParameters(slot, c.params);
});

EM_JS(void, brindle_crowd_remove, (int h, int slot), {
  Module.brindleNav.objects.get(h).crowd.removeAgent(slot);
});

// `ref` and the point belong together: the point should lie on that polygon, as
// brindle_nav_nearest returns them.
EM_JS(int, brindle_crowd_target, (int h, int slot, int ref, float x, float y, float z), {
  return Module.brindleNav.objects.get(h).crowd.requestMoveTarget(slot, ref >>> 0, [x, y, z]) ? 1 : 0;
});

EM_JS(void, brindle_crowd_reset_target, (int h, int slot), {
  Module.brindleNav.objects.get(h).crowd.resetMoveTarget(slot);
});

// Moves the agent and then gives it its velocity. The velocity request at the end replaces any
// move target the agent had, so a destination must be requested again after a teleport.
EM_JS(void, brindle_crowd_teleport, (int h, int slot, float x, float y, float z, float vx, float vy,
                                     float vz, float ex, float ey, float ez), {
  const c = Module.brindleNav.objects.get(h);
  c.utils.agentTeleport(c.crowd, slot, [x, y, z], [ex, ey, ez], c.crowd.getFilter(0));
  const a = c.crowd.getEditableAgent(slot);
  const v = [vx, vy, vz];
  for (let k = 0; k < 3; ++k) {
    // vel is the agent's actual velocity, dvel the one it wants and nvel the one left after
    // avoidance. Setting all three alike keeps the next step from braking or turning the agent out
    // of a stale value.
    a.set_vel(k, v[k]);
    a.set_dvel(k, v[k]);
    a.set_nvel(k, v[k]);
  }
  c.crowd.requestMoveVelocity(slot, v);
});

// Unlike the teleport, this changes neither position nor move target: an agent with a destination
// keeps heading there, starting from the new velocity.
EM_JS(void, brindle_crowd_set_velocity, (int h, int slot, float vx, float vy, float vz), {
  const a = Module.brindleNav.objects.get(h).crowd.getEditableAgent(slot);
  const v = [vx, vy, vz];
  for (let k = 0; k < 3; ++k) {
    a.set_vel(k, v[k]);
    a.set_dvel(k, v[k]);
    a.set_nvel(k, v[k]);
  }
});

// The null stands for Detour's optional debug record.
EM_JS(void, brindle_crowd_update, (int h, float dt), {
  Module.brindleNav.objects.get(h).crowd.update(dt, null);
});

// Writes position and velocity in one call, so both pointers must have room for three floats even
// when the caller wants only one of them.
EM_JS(void, brindle_crowd_agent, (int h, int slot, float* pos, float* vel), {
  const a = Module.brindleNav.objects.get(h).crowd.getAgent(slot);
  for (let k = 0; k < 3; ++k) {
    HEAPF32[(pos >> 2) + k] = a.get_npos(k);
    HEAPF32[(vel >> 2) + k] = a.get_vel(k);
  }
});

EM_JS(int, brindle_crowd_active, (int h), {
  const c = Module.brindleNav.objects.get(h);
  return c.utils.getActiveAgentCount(c.crowd);
});
// clang-format on

namespace plat::webnav {
namespace {

// Size of the path search's node pool. A search that runs out returns its best path so far, which
// PathLength counts as no path if it stops short of the target polygon.
constexpr int kMaxQueryNodes = 2048;
// Limits both the polygons of a path and the corners of its straightened line. A route through
// more polygons cannot end on its target within the array, so its length comes back as -1.
constexpr int kMaxPathPolys = 256;

// Gives the text for the negative codes of brindle_nav_build; the numbers must stay the same on
// both sides. Code -6 is worded by BuildMesh, and a code without a case gets the general message.
const char* StageError(int stage) {
  switch (stage) {
    case -1:
      return "out of memory for the height field";
    case -2:
      return "could not rasterise the walkable geometry";
    case -3:
      return "could not partition the walkable area";
    case -4:
      return "could not trace the walkable area's outlines";
    case -5:
      return "could not build the polygons";
    // Recast keeps polygon corners as 16-bit indices and uses 0xffff for an empty corner, so 65535
    // or more vertices do not fit.
    case -7:
      return "too many polygon vertices for one mesh";
    case -8:
      return "could not build the height detail";
    case -9:
      return "could not pack the navigation data";
    case -10:
      return "could not set up the navigation mesh";
    case -11:
      return "could not set up the navigation queries";
  }
  return "the navigation build failed";
}

}  // namespace

// Flattens the settings into two arrays, runs the JavaScript build and unpacks its results.
// `error` may be null, but `polygons` and both bounds must not be; on failure those three stay
// untouched.
int BuildMesh(const float* verts, int nverts, const int* tris, int ntris, const BuildConfig& c,
              int* polygons, float boundsMin[3], float boundsMax[3], std::string* error) {
  // Repeated calls return at once when the state exists. The other functions skip this check,
  // since holding a mesh or crowd handle already implies that setup succeeded.
  if (!brindle_nav_setup()) {
    if (error) *error = "the page did not load its Recast module (Module.recast)";
    return 0;
  }
  // brindle_nav_build reads these by position: bmin starts at 6, bmax at 9 and the agent's sizes
  // at 12. A value added or moved here needs the same change there.
  const float fcfg[15] = {c.cs,
                          c.ch,
                          c.walkableSlopeAngle,
                          c.maxSimplificationError,
                          c.detailSampleDist,
                          c.detailSampleMaxError,
                          c.bmin[0],
                          c.bmin[1],
                          c.bmin[2],
                          c.bmax[0],
                          c.bmax[1],
                          c.bmax[2],
                          c.agentHeight,
                          c.agentRadius,
                          c.agentMaxClimb};
  // Read by position as well, from walkableHeight at 0 to height at 8.
  const int icfg[9] = {c.walkableHeight,  c.walkableClimb, c.walkableRadius,
                       c.maxEdgeLen,      c.minRegionArea, c.mergeRegionArea,
                       c.maxVertsPerPoly, c.width,         c.height};
  float out[7] = {};
  int h = brindle_nav_build(verts, nverts, tris, ntris, fcfg, icfg, kNavWalkableFlag,
                            kMaxQueryNodes, out);
  if (h <= 0) {
    // Code -6 means every step ran but left no polygon, for example when erosion by the agent's
    // radius consumed narrow ground, so the message points to the level and not to a failed step.
    if (error)
      *error = h == -6 ? "the walkable geometry gives no polygon wide enough for an agent"
                       : StageError(h);
    return 0;
  }
  for (int k = 0; k < 3; ++k) {
    boundsMin[k] = out[k];
    boundsMax[k] = out[3 + k];
  }
  *polygons = static_cast<int>(out[6]);
  return h;
}

void FreeMesh(int mesh) {
  if (mesh) brindle_nav_free(mesh);
}

// Passing &out->x relies on Vec3 holding x, y and z as three floats in a row; the JavaScript side
// writes all three through it.
bool Nearest(int mesh, Vec3 p, Vec3 ext, Vec3* out) {
  return brindle_nav_nearest(mesh, p.x, p.y, p.z, ext.x, ext.y, ext.z, &out->x) != 0;
}

// Both ends are snapped to the mesh first, so the length runs between the snapped points, not
// between `from` and `to`. If either end has no polygon within `ext`, the result is -1.
float PathLength(int mesh, Vec3 from, Vec3 to, Vec3 ext) {
  Vec3 a, b;
  int ra = brindle_nav_nearest(mesh, from.x, from.y, from.z, ext.x, ext.y, ext.z, &a.x);
  int rb = brindle_nav_nearest(mesh, to.x, to.y, to.z, ext.x, ext.y, ext.z, &b.x);
  if (!ra || !rb) return -1;
  return brindle_nav_path_length(mesh, &a.x, &b.x, ra, rb, kMaxPathPolys);
}

int MakeCrowd(int mesh, int maxAgents, float maxAgentRadius) {
  // One row per avoidance quality, passed on as twelve bytes in a row: for quality 2 the loop
  // reads bytes 6, 7 and 8, which are 7, 2 and 3.
  static constexpr unsigned char kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  return brindle_crowd_make(mesh, maxAgents, maxAgentRadius, kNavWalkableFlag, &kLevels[0][0]);
}

void FreeCrowd(int crowd) {
  if (crowd) brindle_nav_free(crowd);
}

// The two calls belong together: a crowd has a single parameter block, and another agent's values
// written in between would end up in this one.
int AddAgent(int crowd, Vec3 at, float radius, float height, float acc, float speed, int flags,
             int avoid) {
  brindle_crowd_params(crowd, radius, height, acc, speed, flags, avoid);
  return brindle_crowd_add(crowd, at.x, at.y, at.z);
}

void RemoveAgent(int crowd, int slot) {
  brindle_crowd_remove(crowd, slot);
}

void UpdateAgent(int crowd, int slot, float radius, float height, float acc, float speed, int flags,
                 int avoid) {
  brindle_crowd_params(crowd, radius, height, acc, speed, flags, avoid);
  brindle_crowd_update_agent(crowd, slot);
}

bool RequestTarget(int mesh, int crowd, int slot, Vec3 target, Vec3 ext) {
  Vec3 at;
  int ref = brindle_nav_nearest(mesh, target.x, target.y, target.z, ext.x, ext.y, ext.z, &at.x);
  // A target off the mesh has reference 0 and stops here, leaving the agent's present target
  // alone. Otherwise the snapped point is requested, not the raw one.
  return ref && brindle_crowd_target(crowd, slot, ref, at.x, at.y, at.z);
}

bool Teleport(int mesh, int crowd, int slot, Vec3 position, Vec3 velocity, Vec3 ext) {
  Vec3 at;
  // Checked before anything is changed, so an agent sent to a place off the mesh keeps its
  // position, velocity and target.
  if (!brindle_nav_nearest(mesh, position.x, position.y, position.z, ext.x, ext.y, ext.z, &at.x))
    return false;
  brindle_crowd_teleport(crowd, slot, at.x, at.y, at.z, velocity.x, velocity.y, velocity.z, ext.x,
                         ext.y, ext.z);
  return true;
}

void ResetTarget(int crowd, int slot) {
  brindle_crowd_reset_target(crowd, slot);
}

void Update(int crowd, float dt) {
  brindle_crowd_update(crowd, dt);
}

Vec3 AgentPosition(int crowd, int slot) {
  // The velocity is fetched too and dropped, because the JavaScript call fills both.
  Vec3 p, v;
  brindle_crowd_agent(crowd, slot, &p.x, &v.x);
  return p;
}

void SetAgentVelocity(int crowd, int slot, Vec3 velocity) {
  brindle_crowd_set_velocity(crowd, slot, velocity.x, velocity.y, velocity.z);
}

Vec3 AgentVelocity(int crowd, int slot) {
  Vec3 p, v;
  brindle_crowd_agent(crowd, slot, &p.x, &v.x);
  return v;
}

int ActiveAgents(int crowd) {
  return brindle_crowd_active(crowd);
}

}  // namespace plat::webnav
#endif
