#!/usr/bin/env python3

"""Writes assets/scenes/grid_path_demo.json: units walking to a target over a
pathfinding grid, round obstacles.

The grid counts a cell walkable where a collider on a walkable layer lies
under it, so an obstacle is a hole in the ground: the floor is laid as row
runs of boxes around the obstacle rectangles, and a stone block (drawn, no
collider) stands in each hole. A muddy band (its own layer, a penalty) is
walkable but dear, so paths cross it only where they must.
"""
import json
import os

ROAD_LAYER = 7    # plain floor
GROUND_LAYER = 3  # mud: walkable with a penalty
SIZE = 30         # the area, centred on the origin, in 1-unit cells
HALF = SIZE // 2
# Obstacles as cell rectangles (x0, z0, x1, z1), inclusive, in cells from the corner.
OBSTACLES = [(8, 0, 10, 19), (18, 10, 20, 29), (12, 23, 16, 25)]
MUD = (23, 0, 25, 29)  # a band the units must cross


def mesh(m, material):
    return [{"type": "MeshFilter", "fields": {"mesh": f"builtin/{m}"}},
            {"type": "MeshRenderer", "fields": {"material": f"materials/{material}.json"}}]


def blocked(x, z):
    return any(x0 <= x <= x1 and z0 <= z <= z1 for x0, z0, x1, z1 in OBSTACLES)


def is_mud(x, z):
    x0, z0, x1, z1 = MUD
    return x0 <= x <= x1 and z0 <= z <= z1


def floor():
    """Each row of cells as runs of one kind (floor or mud), holes left open.
    A run is 0.1 short of its cells on every side, so the sphere of a hole's
    cell (as wide as the cell) touches no floor."""
    objects = []
    for z in range(SIZE):
        x = 0
        while x < SIZE:
            if blocked(x, z):
                x += 1
                continue
            mud = is_mud(x, z)
            end = x
            while end + 1 < SIZE and not blocked(end + 1, z) and is_mud(end + 1, z) == mud:
                end += 1
            cx = (x + end + 1) / 2 - HALF
            objects.append({"name": f"{'Mud' if mud else 'Floor'} {z}-{x}",
                            "layer": GROUND_LAYER if mud else ROAD_LAYER,
                            "transform": {"position": [cx, -0.5, z + 0.5 - HALF], "scale": [end + 1 - x - 0.2, 1, 0.8]},
                            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
                            + mesh("box", "hopper" if mud else "road")})
            x = end + 1
    return objects


def obstacles():
    return [{"name": f"Obstacle {i + 1}",
             "transform": {"position": [(x0 + x1 + 1) / 2 - HALF, 0.1, (z0 + z1 + 1) / 2 - HALF],
                           "scale": [x1 + 1 - x0, 1.2, z1 + 1 - z0]},
             "components": mesh("box", "stone")}
            for i, (x0, z0, x1, z1) in enumerate(OBSTACLES)]


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 56, -4], "rotation": [85, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 200}}]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
         "components": [{"type": "Light", "fields": {"intensity": 1}}]},
        {"name": "Pathfinder",
         "components": [{"type": "Grid", "fields": {
             "gridWorldSize": [SIZE, SIZE], "nodeRadius": 0.5,
             "walkableRegions": [{"terrainMask": 1 << ROAD_LAYER, "terrainPenalty": 0},
                                 {"terrainMask": 1 << GROUND_LAYER, "terrainPenalty": 20}]}},
             {"type": "Pathfinding"}, {"type": "PathRequestManager"}]},
        {"name": "Target", "transform": {"position": [13, 0.5, 12], "scale": [0.8, 1, 0.8]},
         "components": mesh("box", "plow")},
    ]
    objects += floor() + obstacles()
    for i, (x, z) in enumerate([(-13, -12), (-13, 0), (-12, 12)]):
        objects.append({"name": f"Unit {i + 1}", "transform": {"position": [x, 0.75, z], "scale": [1.2, 1.5, 1.2]},
                        "components": [{"type": "Unit", "fields": {"target": {"object": "Target"}, "speed": 6,
                                                                   "turnSpeed": 6, "turnDst": 0.6,
                                                                   "stoppingDst": 3}}] + mesh("box", "shirt")})
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "assets", "scenes", "grid_path_demo.json"), "w") as f:
        json.dump({"scene": "GridPathDemo", "objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
