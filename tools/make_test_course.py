#!/usr/bin/env python3
"""Writes assets/scenes/test_course.json, the course every end-to-end run races.

The layout is kept here as numbers so the course can be changed in one place:
a straight road with two scrapeable patches, a narrow gap (cleared by a jump
with an empty curl), a wide gap (needs a bridge), the finish, and the sign row
beyond it, over water with fail zones under every gap.

The opponents find their way on a navigation mesh built from the road, with
navigation-only boxes over the gaps (no colliders: racers still have to
bridge or jump them), through waypoint regions laid over the surface patches
so that they scrape as they go; which waypoint each takes is random.
"""
import json
import os

ROAD_LAYER = 7
WATER_LAYER = 4
ROAD_WIDTH = 10.0
SURFACE_WIDTH = 5.0

ROADS = [(-6.0, 40.0), (42.5, 100.0), (108.0, 150.0)]  # narrow gap 2.5, wide gap 8
SURFACES = [(6.0, 34.0), (48.0, 88.0)]
FINISH_Z = 146.0
UNROLL_TARGET_Z = 151.0
OPPONENTS = [(0.8, 8.0), (-0.8, 11.0), (1.6, 14.0), (-1.6, 17.0)]
GUIDANCE_Z = 10.0

# Waypoint regions in course order: their z and the lanes (x) offered. Five
# lanes for four opponents, so the seed decides who runs where; each lane is
# about a scraper wide, so each opponent scrapes its own strip.
LANES = [-2.0, -1.0, 0.0, 1.0, 2.0]
REGIONS = [22.0, 32.0, 41.25, 58.0, 70.0, 84.0, 104.0, 148.0]
WALKABLE_LAYERS = 1 << ROAD_LAYER


def mesh(m, material):
    return [{"type": "MeshFilter", "fields": {"mesh": f"builtin/{m}"}},
            {"type": "MeshRenderer", "fields": {"material": f"materials/{material}.json"}}]


def road(i, z0, z1):
    return {"name": f"Road {i}", "layer": ROAD_LAYER,
            "transform": {"position": [0, -0.5, (z0 + z1) / 2], "scale": [ROAD_WIDTH, 1, z1 - z0]},
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}] + mesh("box", "road")}


def surface(i, z0, z1):
    length = z1 - z0
    # The terrain plane is the object's local x and y; its local -z faces up.
    return {"name": f"Surface {i}", "transform": {"position": [0, 0.02, z0], "rotation": [90, 0, 0]},
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [SURFACE_WIDTH, length, 0.5],
                                                   "center": [0, length / 2, 0.25]}},
                {"type": "DestructibleTerrain", "fields": {"blockSize": 0.25, "simplifyEpsilonPercent": 2}}]}


def fail_zone(i, z0, z1):
    return {"name": f"Water Zone {i}", "transform": {"position": [0, -3, (z0 + z1) / 2]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [40, 2, z1 - z0]}},
                           {"type": "FailColliders"}]}


def gap_area(i, z0, z1):
    # Walkable for navigation only, level with the road and overlapping it.
    return {"name": f"Gap Area {i}", "transform": {"position": [0, -0.05, (z0 + z1) / 2]},
            "components": [{"type": "NavMeshArea", "fields": {"size": [ROAD_WIDTH, 0.1, z1 - z0 + 1.0]}}]}


def regions():
    return {"name": "Regions", "tag": "Regions", "components": [{"type": "RegionManager"}],
            "children": [{"name": f"Region {i + 1}", "transform": {"position": [0, 0, z]},
                          "children": [{"name": f"Point {j + 1}", "transform": {"position": [x, 0, 0]}}
                                       for j, x in enumerate(LANES)]}
                         for i, z in enumerate(REGIONS)]}


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 5, -7], "rotation": [25, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 300}},
                        {"type": "VirtualCameraBrain"}]},
        {"name": "Follow Camera",
         "components": [{"type": "VirtualCamera",
                         "fields": {"follow": {"object": "Racer"}, "lookAt": {"object": "Racer"},
                                    "followOffset": [0, 5, -7], "priority": 10}}]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
         "components": [{"type": "Light", "fields": {"intensity": 1}}]},
        {"name": "Environment",
         "components": [{"type": "Environment",
                         "fields": {"destructibleTerrainMaterial": "materials/surface.json",
                                    "rollMaterial": "materials/roll.json"}}]},
        {"name": "Water", "layer": WATER_LAYER, "transform": {"position": [0, -1.5, 80], "scale": [60, 1, 260]},
         "components": mesh("plane", "water")},
    ]
    objects += [road(i + 1, z0, z1) for i, (z0, z1) in enumerate(ROADS)]
    objects += [surface(i + 1, z0, z1) for i, (z0, z1) in enumerate(SURFACES)]
    gaps = [(ROADS[i][1], ROADS[i + 1][0]) for i in range(len(ROADS) - 1)]
    gaps.append((ROADS[-1][1], ROADS[-1][1] + 80))  # beyond the finish: the sign row
    objects += [fail_zone(i + 1, z0, z1) for i, (z0, z1) in enumerate(gaps)]
    objects += [gap_area(i + 1, z0, z1) for i, (z0, z1) in enumerate(gaps[:-1])]
    objects.append({"name": "Navigation",
                    "components": [{"type": "NavMeshSurface",
                                    "fields": {"settings": "settings/navigation.json",
                                               "walkableLayers": WALKABLE_LAYERS}}]})
    objects.append(regions())

    objects += [
        {"name": "Finish", "transform": {"position": [0, 1.5, FINISH_Z]},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [ROAD_WIDTH, 3, 1]}},
                        {"type": "SuccessColliders"}],
         "children": [{"name": "Line", "transform": {"position": [0, -1.49, 0], "scale": [ROAD_WIDTH, 0.02, 0.6]},
                       "components": mesh("box", "plow")}]},
        {"template": "templates/confetti.json", "name": "Confetti", "tag": "ConfettiExplosion",
         "transform": {"position": [0, 2, FINISH_Z + 2]}},
        {"name": "Unroll Target", "tag": "UnrollTarget", "transform": {"position": [0, 0, UNROLL_TARGET_Z]}},
        {"name": "Signs", "transform": {"position": [0, 0, UNROLL_TARGET_Z]},
         "components": [{"type": "MultiplierSignCreator",
                         "fields": {"multiplierSignTemplate": {"template": "templates/multiplier_sign.json"}}}]},
        {"name": "Guidance Area", "transform": {"position": [0, 1, GUIDANCE_Z]},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [ROAD_WIDTH, 2, 1]}},
                        {"type": "RollThrowGuidanceArea",
                         "fields": {"rollThrowGuidanceUI": {"object": "Guidance Canvas"}}}]},
        {"name": "Guidance Canvas",
         "components": [{"type": "Canvas", "fields": {"referenceResolution": [540, 960]}}],
         "children": [{"name": "Hint",
                       "components": [
                           {"type": "RectTransform", "fields": {"anchorMin": [0, 0.6], "anchorMax": [1, 0.75],
                                                                "sizeDelta": [0, 0]}},
                           {"type": "Image", "fields": {"color": [0.08, 0.1, 0.16, 0.7], "raycastTarget": False}}],
                       "children": [{"name": "Text",
                                     "components": [
                                         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                              "sizeDelta": [0, 0]}},
                                         {"type": "Text", "fields": {"text": "Lift your finger to throw!",
                                                                     "fontSize": 34, "alignment": "MiddleCenter",
                                                                     "bold": True, "raycastTarget": False}}]}]}]},
        {"template": "templates/racer.json", "name": "Racer", "transform": {"position": [0, 0, 0]}},
    ]
    for i, (x, z) in enumerate(OPPONENTS):
        objects.append({"template": "templates/opponent.json", "name": f"Opponent {i + 1}",
                        "transform": {"position": [x, 0, z]}})

    scene = {"scene": "TestCourse", "objects": objects}
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "assets", "scenes", "test_course.json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
