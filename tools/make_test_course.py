#!/usr/bin/env python3

"""Writes assets/scenes/test_course.json, the course every end-to-end run races,
and the level scenes level0.json to level2.json played one after another.

The layout is kept here as numbers so the course can be changed in one place:
a straight road with two scrapeable patches, a narrow gap (cleared by a jump
with an empty curl), a wide gap (needs a bridge), the finish, and the sign row
beyond it, over water with fail zones under every gap.

The test course is a fixed scene for benchmarks and end-to-end runs: its
racers run from the first frame. A level is the same kind of course framed
for play: the racers wait for the start screen's tap, the ground takes the
level's colour, and the result goes to the boot scene's level manager.
Level0 is the test course's layout; Level1 and Level2 vary it.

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

# Waypoint regions in course order: their z and the lanes (x) offered. Five
# lanes for four opponents, so the seed decides who runs where; each lane is
# about a scraper wide, so each opponent scrapes its own strip.
LANES = [-2.0, -1.0, 0.0, 1.0, 2.0]
WALKABLE_LAYERS = 1 << ROAD_LAYER

# The test course (and Level0).
COURSE = {
    "roads": [(-6.0, 40.0), (42.5, 100.0), (108.0, 150.0)],  # narrow gap 2.5, wide gap 8
    "surfaces": [(6.0, 34.0), (48.0, 88.0)],
    "finish_z": 146.0,
    "unroll_target_z": 151.0,
    "opponents": [(0.8, 8.0), (-0.8, 11.0), (1.6, 14.0), (-1.6, 17.0)],
    "guidance_z": 10.0,
    "regions": [22.0, 32.0, 41.25, 58.0, 70.0, 84.0, 104.0, 148.0],
}
def variant(**changes):
    """A course like the test course; its regions follow its own layout."""
    c = {k: v for k, v in COURSE.items() if k != "regions"}
    c.update(changes)
    return c


LEVELS = [
    ("Level0", "level0.json", dict(COURSE), "settings/level0.json"),
    # Shorter gaps, surface from the start, three opponents.
    ("Level1", "level1.json", variant(roads=[(-6.0, 44.0), (46.5, 92.0), (99.0, 146.0)],
                                   surfaces=[(4.0, 40.0), (50.0, 86.0)], finish_z=142.0, unroll_target_z=147.0,
                                   opponents=[(1.0, 9.0), (-1.0, 12.0), (0.0, 15.0)]), "settings/level1.json"),
    # A longer run to the wide gap with more surface, opponents further ahead.
    ("Level2", "level2.json", variant(roads=[(-6.0, 36.0), (38.5, 104.0), (112.0, 156.0)],
                                   surfaces=[(5.0, 32.0), (44.0, 94.0)], finish_z=152.0, unroll_target_z=157.0,
                                   opponents=[(0.8, 10.0), (-0.8, 13.0), (1.6, 16.0), (-1.6, 19.0)]),
     "settings/level2.json"),
]


def mesh(m, material):
    return [{"type": "MeshFilter", "fields": {"mesh": f"builtin/{m}"}},
            {"type": "MeshRenderer", "fields": {"material": f"materials/{material}.json"}}]


def road(i, z0, z1, tag=None):
    o = {"name": f"Road {i}", "layer": ROAD_LAYER,
            "transform": {"position": [0, -0.5, (z0 + z1) / 2], "scale": [ROAD_WIDTH, 1, z1 - z0]},
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}] + mesh("box", "road")}
    if tag:
        o = {"name": o["name"], "tag": tag, **{k: v for k, v in o.items() if k != "name"}}
    return o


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


def camera_and_edges(objects, c):
    """Water along both sides of every road piece, below a bridge's height
    (a racer that leaves the road with material bridges on, and falls once
    its curl is empty), and the follow camera's extensions: a fixed height,
    room for the racer's curl, see-through curls in the way, and a stop when
    the user's racer goes into the water."""
    half, width = ROAD_WIDTH / 2, 15.0
    for i, (z0, z1) in enumerate(c["roads"]):
        for side, sign in (("Left", -1), ("Right", 1)):
            objects.append({"name": f"Edge Water {side} {i + 1}",
                            "transform": {"position": [sign * (half + width / 2), -3, (z0 + z1) / 2]},
                            "components": [{"type": "BoxCollider",
                                            "fields": {"isTrigger": True, "size": [width, 2, z1 - z0]}},
                                           {"type": "FailColliders"}]})
    camera = next(o for o in objects if o["name"] == "Follow Camera")
    camera["components"] += [
        {"type": "CameraConstYPos", "fields": {"m_YPosition": 5}},
        {"type": "CameraRacerInView"},
        {"type": "CameraStopLookAndFollow", "enabled": False, "fields": {"threshold": 0.3}},
    ]


def gap_area(i, z0, z1):
    # Walkable for navigation only, level with the road and overlapping it.
    return {"name": f"Gap Area {i}", "transform": {"position": [0, -0.05, (z0 + z1) / 2]},
            "components": [{"type": "NavMeshArea", "fields": {"size": [ROAD_WIDTH, 0.1, z1 - z0 + 1.0]}}]}


def region_zs(c):
    """Where the waypoint regions stand: given by the course, or laid over its
    surface patches (so opponents scrape), the middle of each gap and just past
    the finish."""
    if "regions" in c:
        return c["regions"]
    roads, surfaces = c["roads"], c["surfaces"]
    zs = []
    for k, (a, b) in enumerate(surfaces):
        zs += [round(a + (b - a) * f, 2) for f in ((0.57, 0.93) if k == 0 else (0.25, 0.55, 0.9))]
    zs += [round((roads[i][1] + roads[i + 1][0]) / 2, 2) for i in range(len(roads) - 1)]
    zs.append(c["finish_z"] + 2)
    return sorted(zs)


def regions(c):
    return {"name": "Regions", "tag": "Regions", "components": [{"type": "RegionManager"}],
            "children": [{"name": f"Region {i + 1}", "transform": {"position": [0, 0, z]},
                          "children": [{"name": f"Point {j + 1}", "transform": {"position": [x, 0, 0]}}
                                       for j, x in enumerate(LANES)]}
                         for i, z in enumerate(region_zs(c))]}


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0), pivot=None):
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    if position != (0, 0):
        fields["anchoredPosition"] = list(position)
    return {"type": "RectTransform", "fields": fields}


def label(name, text, font_size, anchor_min, anchor_max, size=(0, 0), position=(0, 0), bold=False, color=None,
          extra=None):
    fields = {"text": text, "fontSize": font_size, "alignment": "MiddleCenter", "raycastTarget": False}
    if bold:
        fields["bold"] = True
    if color:
        fields["color"] = color
    return {"name": name, "components": [rect(anchor_min, anchor_max, size, position),
                                         {"type": "Text", "fields": fields}] + (extra or [])}


def start_screen():
    """The start screen: a tap anywhere starts the race. Its canvas sits under
    every other one, so a button on the screen takes its own taps."""
    return {"name": "Start Canvas",
            "components": [{"type": "Canvas", "fields": {"referenceResolution": [540, 960], "sortingOrder": -10}}],
            "children": [{"name": "StartUI",
                          "components": [rect((0, 0), (1, 1)),
                                         {"type": "Image", "fields": {"color": [0.08, 0.1, 0.16, 0.25]}},
                                         {"type": "Button", "fields": {"onClick": [
                                             {"target": {"component": "UI", "type": "UIManagement"},
                                              "method": "StartButton"}]}}],
                          "children": [
                              label("Level Label", "Level", 64, (0.5, 1), (0.5, 1), (460, 100), (0, -170), bold=True,
                                    extra=[{"type": "LevelNumberText"}]),
                              label("Tap Label", "Tap to start", 44, (0.5, 0), (0.5, 0), (460, 80), (0, 220),
                                    bold=True),
                          ]},
                         {"name": "Scene Name", "components": [rect((0, 0), (0, 0), (200, 30), (105, 20)),
                                                               {"type": "GameplayUI"}],
                          "children": [label("Text", "", 18, (0, 0), (1, 1), color=[1, 1, 1, 0.5])]}]}


def course(c, level_settings=None):
    """The objects of one course; with level settings, framed as a level."""
    is_level = level_settings is not None
    roads, surfaces = c["roads"], c["surfaces"]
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
    objects += [road(i + 1, z0, z1, "Ground" if is_level else None) for i, (z0, z1) in enumerate(roads)]
    objects += [surface(i + 1, z0, z1) for i, (z0, z1) in enumerate(surfaces)]
    gaps = [(roads[i][1], roads[i + 1][0]) for i in range(len(roads) - 1)]
    gaps.append((roads[-1][1], roads[-1][1] + 80))  # beyond the finish: the sign row
    objects += [fail_zone(i + 1, z0, z1) for i, (z0, z1) in enumerate(gaps)]
    objects += [gap_area(i + 1, z0, z1) for i, (z0, z1) in enumerate(gaps[:-1])]
    camera_and_edges(objects, c)
    objects.append({"name": "Navigation",
                    "components": [{"type": "NavMeshSurface",
                                    "fields": {"settings": "settings/navigation.json",
                                               "walkableLayers": WALKABLE_LAYERS}}]})
    objects.append(regions(c))

    objects += [
        {"name": "Finish", "transform": {"position": [0, 1.5, c['finish_z']]},
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [ROAD_WIDTH, 3, 1]}},
                        {"type": "SuccessColliders"}],
         "children": [{"name": "Line", "transform": {"position": [0, -1.49, 0], "scale": [ROAD_WIDTH, 0.02, 0.6]},
                       "components": mesh("box", "plow")}]},
        {"template": "templates/confetti.json", "name": "Confetti", "tag": "ConfettiExplosion",
         "transform": {"position": [0, 2, c['finish_z'] + 2]}},
        {"name": "Unroll Target", "tag": "UnrollTarget", "transform": {"position": [0, 0, c['unroll_target_z']]}},
        {"name": "Signs", "transform": {"position": [0, 0, c['unroll_target_z']]},
         "components": [{"type": "MultiplierSignCreator",
                         "fields": {"multiplierSignTemplate": {"template": "templates/multiplier_sign.json"}}}]},
        {"name": "Guidance Area", "transform": {"position": [0, 1, c['guidance_z']]},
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
        racer("templates/racer.json", "Racer", 0, 0, is_level),
    ]
    for i, (x, z) in enumerate(c["opponents"]):
        objects.append(racer("templates/opponent.json", f"Opponent {i + 1}", x, z, is_level))
    if is_level:
        objects += [
            {"name": "UI", "components": [
                {"type": "UIManagement", "fields": {"startUI": {"object": "Start Canvas/StartUI"}}},
                {"type": "LevelManager", "fields": {"settings": level_settings}}]},
            start_screen(),
        ]
    return objects


# What the start button switches on: the racer's controllers and its input
# (the user's steering or an opponent's driver, whichever the template has).
WAITING = ["PlayerController", "PlayerMovementController", "PlayerMovementJoystickInput",
           "PlayerMovementArtificialInput"]


def racer(template, name, x, z, waits):
    """A racer; in a level it stands still until the start screen's tap."""
    o = {"template": template, "name": name, "transform": {"position": [x, 0, z]}}
    if waits:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "assets", template)) as f:
            has = {c["type"] for c in json.load(f)["root"].get("components", [])}
        off = {"enabled": False}
        o["overrides"] = {"": {t: off for t in WAITING if t in has}, "Character": {"Animator": off}}
    return o


def write(name, file, objects):
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "assets", "scenes", file)
    with open(path, "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1)
        f.write("\n")


# Benchmark-only scenes: the test course laid three times end to end (the
# same racing, three times the objects), and the test course with sixteen
# opponents (seventeen racers scraping at once).
TEST_COURSE_LENGTH = 156.0


def tripled():
    def shifted(spans):
        return [(z0 + k * TEST_COURSE_LENGTH, z1 + k * TEST_COURSE_LENGTH) for k in range(3) for z0, z1 in spans]
    far = 2 * TEST_COURSE_LENGTH
    return variant(roads=shifted(COURSE["roads"]), surfaces=shifted(COURSE["surfaces"]),
                   finish_z=COURSE["finish_z"] + far, unroll_target_z=COURSE["unroll_target_z"] + far)


def crowded():
    return dict(COURSE, opponents=[(x, z + 1.5 * k) for k in range(4) for x, z in COURSE["opponents"]])


BENCH_SCENES = [("BenchLongCourse", "bench_long_course.json", tripled),
                ("BenchCrowdedCourse", "bench_crowded_course.json", crowded)]


def main():
    write("TestCourse", "test_course.json", course(COURSE))
    for name, file, c, settings in LEVELS:
        write(name, file, course(c, settings))
    for name, file, make in BENCH_SCENES:
        write(name, file, course(make()))


if __name__ == "__main__":
    main()
