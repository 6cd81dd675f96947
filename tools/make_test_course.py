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

Levels are generated (generate(seed, difficulty)) and checked against the
racers' rules (check_course) before they are written: a wide gap needs the
curl material scraped since the gap before it, a narrow gap must be within
the slowest racer's jump. `--seed S --difficulty D --out FILE` writes one
generated level; without arguments every shipped scene is written.
"""
import argparse
import json
import os
import random
import sys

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
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")


def asset_fields(path):
    with open(os.path.join(ASSETS, path)) as f:
        return json.load(f)["fields"]


# The racers' rules the layout has to respect, read from the assets that set them.
JUMP_SECONDS = 0.5           # the jump clip's OnJump event: where the ground is checked
MAX_OPPONENT_SPEED = 7.2     # above it the bridge boxes (3.6 long, one each 0.5 s) leave holes
USER_SPEED = asset_fields("settings/player_movement.json")["speed"]
_CURL = asset_fields("settings/curl.json")
# The curl winds thetaChangeSpeed degrees a second of scraping and unwinds at
# unrollSpeedRatio of it over a gap, while its racer walks on at its speed:
# a second of scraping bridges 1 / unrollSpeedRatio seconds of walking. So a
# patch scraped along its length L gives L / unrollSpeedRatio of bridge, for
# every racer speed alike. Headless runs scrape about SCRAPE_SHARE of that
# (steering, the scraper's edge): an opponent on Level0 wound 143 rings off
# its two patches where the full strips give 160. Soaks of levels planned
# with no spare at shares 0.6 to 1.2 had one fall at 0.8 and none from 0.9
# (the jump at a bridge's end and the first patch's rest make up the rest).
BRIDGE_PER_SCRAPED = 1.0 / _CURL["unrollSpeedRatio"]
SCRAPE_SHARE = 0.9
# A racer walks onto the first box before the bridge reaches the gap.
BRIDGE_WALK_ON = 2.0
LEVEL_COUNT = 8

# A palette per level: the road, the surface layer (and the trail laid from
# it), the curl, the water and the sky. The curl is the surface rolled up,
# but in a colour of its own that stands out from the surface it leaves.
PALETTES = [
    {"road": [0.64, 0.62, 0.60], "surface": [0.95, 0.55, 0.70], "curl": [1.00, 0.86, 0.30],
     "water": [0.15, 0.50, 0.90], "sky": [0.55, 0.78, 0.98]},
    {"road": [0.55, 0.82, 0.40], "surface": [0.98, 0.80, 0.35], "curl": [0.88, 0.28, 0.25],
     "water": [0.10, 0.55, 0.80], "sky": [0.62, 0.85, 1.00]},
    {"road": [0.92, 0.90, 0.85], "surface": [0.40, 0.68, 0.95], "curl": [1.00, 0.55, 0.15],
     "water": [0.05, 0.35, 0.65], "sky": [0.74, 0.82, 0.92]},
    {"road": [0.93, 0.80, 0.55], "surface": [0.82, 0.38, 0.24], "curl": [0.25, 0.85, 0.85],
     "water": [0.10, 0.60, 0.70], "sky": [0.98, 0.86, 0.64]},
    {"road": [0.82, 0.80, 0.92], "surface": [0.55, 0.35, 0.80], "curl": [0.98, 0.90, 0.35],
     "water": [0.20, 0.45, 0.85], "sky": [0.86, 0.76, 0.96]},
    {"road": [0.72, 0.90, 0.80], "surface": [0.18, 0.62, 0.48], "curl": [0.98, 0.45, 0.60],
     "water": [0.10, 0.50, 0.75], "sky": [0.70, 0.95, 0.90]},
    {"road": [0.95, 0.78, 0.65], "surface": [0.95, 0.45, 0.28], "curl": [0.30, 0.38, 0.90],
     "water": [0.25, 0.30, 0.65], "sky": [0.98, 0.62, 0.45]},
    {"road": [0.42, 0.46, 0.58], "surface": [0.30, 0.85, 0.95], "curl": [1.00, 0.40, 0.75],
     "water": [0.08, 0.16, 0.42], "sky": [0.10, 0.12, 0.26]},
]


class CourseError(ValueError):
    """A course no racer could finish."""


def jump_reach(speed):
    return speed * JUMP_SECONDS


def bridge_from(length):
    """Bridge a patch of this length gives its scraper, as planned."""
    return length * BRIDGE_PER_SCRAPED * SCRAPE_SHARE


def check_course(c):
    """Refuses a course no racer can finish: a narrow gap past the slowest
    racer's jump, a wide gap longer than the bridge the patches before it
    (since the last wide gap, less the narrow gaps bridged on the way) give,
    an opponent faster than the bridge boxes allow. Returns the course."""
    roads, surfaces = c["roads"], c["surfaces"]
    speeds = [USER_SPEED] + ([c["opponent_speed"]] if "opponent_speed" in c else [])
    if max(speeds) > MAX_OPPONENT_SPEED:
        raise CourseError(f"opponent speed {max(speeds)} is above {MAX_OPPONENT_SPEED}: "
                          "the bridge boxes would leave holes")
    reach = jump_reach(min(speeds))
    for (a0, a1), (b0, b1) in zip(roads, roads[1:]):
        if not a0 < a1 < b0 < b1:
            raise CourseError(f"roads {(a0, a1)} and {(b0, b1)} overlap or are out of order")
    for s0, s1 in surfaces:
        if not any(r0 <= s0 < s1 <= r1 for r0, r1 in roads):
            raise CourseError(f"surface {(s0, s1)} is not on one road")
    gaps = [(a1, b0) for (_, a1), (b0, _) in zip(roads, roads[1:])]
    # A course says which gaps are meant to be jumped; else a gap the slowest
    # racer can jump is a narrow one.
    kinds = c.get("gap_kinds") or ["narrow" if b - a <= reach else "wide" for a, b in gaps]
    material, since = 0.0, -1e9
    for (end, start), kind in zip(gaps, kinds):
        gap = start - end
        material += sum(bridge_from(s1 - s0) for s0, s1 in surfaces if since <= s0 and s1 <= end)
        since = start
        if kind == "narrow":
            if gap > reach:
                raise CourseError(f"narrow gap at z {end:g} is {gap:g} wide, past the slowest racer's "
                                  f"jump reach {reach:g} (speed {min(speeds):g} x {JUMP_SECONDS:g} s)")
            material = max(0.0, material - gap)  # a racer with a curl bridges it
            continue
        need = gap + BRIDGE_WALK_ON
        if material < need:
            raise CourseError(f"wide gap at z {end:g} is {gap:g} wide: the surface before it gives "
                              f"{material:.1f} of bridge, it needs {need:.1f}")
        material = 0.0  # what is left goes in throws or at the signs
    if not roads[-1][0] < c["finish_z"] < roads[-1][1] < c["unroll_target_z"]:
        raise CourseError(f"the finish {c['finish_z']:g} must be on the last road and before the "
                          f"unroll target {c['unroll_target_z']:g}")
    return c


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


# A racer that falls into a gap keeps walking while it falls, so it reaches
# the water beyond the gap's far edge, under the next road: each gap's
# water zone reaches that far, or the fall would never end the level.
FALL_RUN_ON = 8.0


def fail_zone(i, z0, z1):
    z1 += FALL_RUN_ON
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


def levels_button():
    """The way to the level selection, at the top right. A child of the
    tap-anywhere button, so it is above it, takes its own taps and goes away
    with it when the race starts."""
    return {"name": "Levels Button",
            "components": [rect((1, 1), (1, 1), (150, 70), (-95, -55)),
                           {"type": "Image", "fields": {"color": [0.98, 0.62, 0.2, 1]}},
                           {"type": "Button", "fields": {"onClick": [
                               {"target": {"component": "Start Canvas/StartUI/Levels Button",
                                           "type": "LevelSelectionButton"},
                                "method": "Open"}]}},
                           {"type": "LevelSelectionButton"}],
            "children": [label("Label", "Levels", 34, (0, 0), (1, 1), bold=True)]}


def sound_button():
    """Sound on or off, at the top left, kept across runs. A child of the
    tap-anywhere button like the level selection's."""
    return {"name": "Sound Button",
            "components": [rect((0, 1), (0, 1), (190, 70), (110, -55)),
                           {"type": "Image", "fields": {"color": [0.25, 0.6, 0.9, 1]}},
                           {"type": "Button", "fields": {"onClick": [
                               {"target": {"component": "Start Canvas/StartUI/Sound Button", "type": "SoundButton"},
                                "method": "Toggle"}]}},
                           {"type": "SoundButton", "fields": {
                               "label": {"component": "Start Canvas/StartUI/Sound Button/Label", "type": "Text"}}}],
            "children": [label("Label", "Sound: on", 30, (0, 0), (1, 1), bold=True)]}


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
                                    extra=[{"type": "PavFakeLevelIndexTextView"}]),
                              label("Tap Label", "Tap to start", 44, (0.5, 0), (0.5, 0), (460, 80), (0, 220),
                                    bold=True),
                              levels_button(),
                              sound_button(),
                          ]},
                         {"name": "Scene Name", "components": [rect((0, 0), (0, 0), (200, 30), (105, 20)),
                                                               {"type": "GameplayUI"}],
                          "children": [label("Text", "", 18, (0, 0), (1, 1), color=[1, 1, 1, 0.5])]}]}


# The materials a course uses where it has no palette of its own.
DEFAULT_MATERIALS = {"road": "materials/road.json", "surface": "materials/surface.json",
                     "curl": "materials/roll.json", "water": "materials/water.json"}


def material_of(c, part):
    return c.get("materials", DEFAULT_MATERIALS)[part]


def camera_fields(c):
    fields = {"fieldOfView": 55, "farClipPlane": 300}
    if "sky" in c:
        fields["backgroundColor"] = c["sky"] + [1]
    return fields


def palette_materials(n):
    """Level n's palette as material assets: their paths, and the files."""
    p = PALETTES[n % len(PALETTES)]
    shaders = {"road": "lit", "surface": "lit", "curl": "lit", "water": "water"}
    paths = {part: f"materials/level{n}_{part}.json" for part in shaders}
    files = {paths[part]: {"asset": "Material", "fields": {"color": p[part] + [1], "shader": shader}}
             for part, shader in shaders.items()}
    return paths, files


def course(c, level_settings=None):
    """The objects of one course; with level settings, framed as a level."""
    is_level = level_settings is not None
    roads, surfaces = c["roads"], c["surfaces"]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 5, -7], "rotation": [25, 0, 0]},
         "components": [{"type": "Camera", "fields": camera_fields(c)},
                        {"type": "VirtualCameraBrain"}]},
        {"name": "Follow Camera",
         "components": [{"type": "VirtualCamera",
                         "fields": {"follow": {"object": "Racer"}, "lookAt": {"object": "Racer"},
                                    "followOffset": [0, 5, -7], "priority": 10}}]},
        {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
         "components": [{"type": "Light", "fields": {"intensity": 1}}]},
        {"name": "Environment",
         "components": [{"type": "Environment",
                         "fields": {"destructibleTerrainMaterial": material_of(c, "surface"),
                                    "rollMaterial": material_of(c, "curl")}}]},
        {"name": "Water", "layer": WATER_LAYER,
         "transform": {"position": [0, -1.5, c.get("water_z", 80)], "scale": [60, 1, c.get("water_length", 260)]},
         "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin/plane"}},
                        {"type": "MeshRenderer", "fields": {"material": material_of(c, "water")}}]},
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
    ]
    if "guidance_z" in c:
        objects += guidance(c)
    objects += [
        racer("templates/racer.json", "Racer", 0, 0, is_level),
    ]
    for i, (x, z) in enumerate(c["opponents"]):
        objects.append(racer("templates/opponent.json", f"Opponent {i + 1}", x, z, is_level,
                             c.get("opponent_settings")))
    if is_level:
        objects += [
            {"name": "UI", "components": [
                {"type": "UIManagement", "fields": {"startUI": {"object": "Start Canvas/StartUI"}}},
                {"type": "LevelManager", "fields": {"settings": level_settings}}]},
            start_screen(),
        ]
    return objects


def guidance(c):
    """The throw lesson: where the racer is first told to lift its finger."""
    return [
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
    ]


# What the start button switches on: the racer's controllers and its input
# (the user's steering or an opponent's driver, whichever the template has).
WAITING = ["PlayerController", "PlayerMovementController", "PlayerMovementJoystickInput",
           "PlayerMovementArtificialInput"]


def racer(template, name, x, z, waits, movement=None):
    """A racer; in a level it stands still until the start screen's tap. With
    movement settings, the racer walks by those instead of its template's."""
    o = {"template": template, "name": name, "transform": {"position": [x, 0, z]}}
    if waits:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "assets", template)) as f:
            has = {c["type"] for c in json.load(f)["root"].get("components", [])}
        off = {"enabled": False}
        o["overrides"] = {"": {t: dict(off) for t in WAITING if t in has}, "Character": {"Animator": off}}
        if movement:
            o["overrides"][""]["PlayerMovementController"]["settings"] = movement
    return o


def write(name, file, objects):
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "assets", "scenes", file)
    with open(path, "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1)
        f.write("\n")


def steer_lesson():
    """The first level's one lesson before the start tap: "drag to steer",
    with a hand over the road. Its canvas lies above the start screen's; the
    lesson hides the start screen while it shows and is shown once."""
    hand_colour = [1.0, 0.86, 0.72, 1]
    button = lambda name, text, anchor, position: {
        "name": name, "components": [rect(anchor, anchor, (150, 64), position),
                                     {"type": "Image", "fields": {"color": [0.2, 0.55, 0.95, 1]}},
                                     {"type": "Button"}],
        "children": [label("Text", text, 30, (0, 0), (1, 1), bold=True)]}
    panel = {"name": "Info Panel",
             "components": [rect((0.5, 0.5), (0.5, 0.5), (480, 260)),
                            {"type": "Image", "fields": {"color": [0.08, 0.1, 0.16, 0.85]}}],
             "children": [label("Title", "", 36, (0, 1), (1, 1), (0, 60), (0, -40), bold=True),
                          label("Info", "", 28, (0, 0.3), (1, 0.8), (-30, 0)),
                          button("OK", "OK", (0.5, 0), (-85, 50)),
                          button("Quit", "Skip", (0.5, 0), (85, 50))]}
    hand = {"name": "Hand", "components": [rect((0.5, 0.5), (0.5, 0.5), (70, 90))],
            "children": [{"name": "Palm", "components": [rect((0.5, 0), (0.5, 0), (64, 56), (0, 28)),
                                                         {"type": "Image", "fields": {"color": hand_colour,
                                                                                      "raycastTarget": False}}]},
                         {"name": "Finger", "components": [rect((0.5, 1), (0.5, 1), (20, 44), (-12, -22)),
                                                           {"type": "Image", "fields": {"color": hand_colour,
                                                                                        "raycastTarget": False}}]}]}
    road = {"name": "Road Target", "components": [rect((0.1, 0.08), (0.9, 0.5)),
                                                  {"type": "Image", "fields": {"color": [1, 1, 1, 0.08]}}],
            "children": [{"name": "Hand Point", "components": [rect((0.5, 0.45), (0.5, 0.45), (0, 0))]}]}
    info_point = {"name": "Info Point", "components": [rect((0.5, 0.78), (0.5, 0.78), (0, 0))]}
    step = {"id": "Steer", "target": {"component": "Tutorial Canvas/Panel/Road Target", "type": "RectTransform"},
            "indicatorPoint": {"component": "Tutorial Canvas/Panel/Road Target/Hand Point", "type": "RectTransform"},
            "pnlInfoPoint": {"component": "Tutorial Canvas/Panel/Info Point", "type": "RectTransform"}}
    panel_path = "Tutorial Canvas/Panel"
    return [{"name": "Tutorial Canvas",
             "components": [{"type": "Canvas", "fields": {"referenceResolution": [540, 960], "sortingOrder": 5}},
                            {"type": "SteerLesson",
                             "fields": {"tutorial": {"component": panel_path, "type": "KelTutorialController"},
                                        "ui": {"component": "UI", "type": "UIManagement"}}}],
             "children": [{"name": "Panel",
                           "components": [rect((0, 0), (1, 1)),
                                          {"type": "KelTutorialController", "fields": {
                                              "tutorialItemDefinitions": [step],
                                              "pnlInfo": {"component": panel_path + "/Info Panel", "type": "RectTransform"},
                                              "btnOk": {"component": panel_path + "/Info Panel/OK", "type": "Button"},
                                              "btnQuit": {"component": panel_path + "/Info Panel/Quit", "type": "Button"},
                                              "txtInfo": {"component": panel_path + "/Info Panel/Info", "type": "Text"},
                                              "txtTitle": {"component": panel_path + "/Info Panel/Title", "type": "Text"},
                                              "indicator": {"component": panel_path + "/Hand", "type": "RectTransform"}}}],
                           "children": [road, info_point, panel, hand]},
                          {"name": "Steer Item",
                           "components": [{"type": "KelTutorialItemIdentifier", "fields": {"id": "Steer"}},
                                          {"type": "KelTutorialItem", "fields": {"text": "Drag to steer"}}]}]}]


# The opponents' pace and head start per difficulty, set by soaking the
# levels with the autopilot over 20 seeds: the first two levels won nearly
# always, the middle ones mostly, the last three about half the time.
OPPONENT_SPEEDS = [5.6, 5.8, 6.3, 6.4, 6.6, 6.9, 7.05, 7.15]
HEAD_STARTS = [7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0]


def difficulty_params(difficulty):
    """What a difficulty asks of a level, from 0 (the first) up: more and wider
    wide gaps, less spare material, more, faster opponents with a longer head
    start."""
    d = difficulty
    return {
        "wide_gaps": 2 + d // 4,
        "wide_gap": 6.0 + 0.5 * d,            # plus up to 1 by the seed
        "narrow_gap": 2.0 + 0.05 * d,         # plus up to 0.3 by the seed
        "spare": 1.0 - 0.1 * d,               # bridge beyond the need, as a share of it
        "opponents": 3 + (d + 1) // 3,
        "opponent_speed": OPPONENT_SPEEDS[min(d, len(OPPONENT_SPEEDS) - 1)],
        "head_start": HEAD_STARTS[min(d, len(HEAD_STARTS) - 1)],
        "final_stretch": 60.0 + 4 * d,
    }


def generate(seed, difficulty, **overrides):
    """A level's course from a seed and a difficulty (overrides replace the
    difficulty's parameters). Each section is a patch, a narrow gap, a second
    patch that alone gives the wide gap after it its bridge and the spare,
    then the wide gap. Raises CourseError for parameters no racer can
    finish."""
    p = difficulty_params(difficulty)
    unknown = set(overrides) - set(p)
    if unknown:
        raise CourseError(f"unknown course parameters: {', '.join(sorted(unknown))}")
    p.update(overrides)
    if not 3 <= p["opponents"] <= len(LANES):
        raise CourseError(f"{p['opponents']} opponents: a level has 3 to {len(LANES)}")
    if p["spare"] < 0:
        raise CourseError(f"spare material {p['spare']:g} is negative: the wide gaps could not be bridged")
    rng = random.Random(seed * 1009 + difficulty)
    roads, surfaces, kinds = [], [], []
    road_start = -6.0
    for section in range(p["wide_gaps"]):
        a0 = road_start + (12.0 if section == 0 else 4.0)
        a1 = a0 + 18.0 + rng.uniform(0, 8)
        surfaces.append((round(a0, 2), round(a1, 2)))
        narrow_at = round(a1 + 4.0, 2)
        roads.append((road_start, narrow_at))
        kinds.append("narrow")
        road_start = round(narrow_at + p["narrow_gap"] + rng.uniform(0, 0.3), 2)
        wide = p["wide_gap"] + rng.uniform(0, 1)
        # The patch before the wide gap gives what it needs and the spare.
        b0 = road_start + 4.0
        b1 = b0 + (wide + BRIDGE_WALK_ON) * (1 + p["spare"]) / (BRIDGE_PER_SCRAPED * SCRAPE_SHARE)
        surfaces.append((round(b0, 2), round(b1, 2)))
        wide_at = round(b1 + 6.0, 2)
        roads.append((road_start, wide_at))
        kinds.append("wide")
        road_start = round(wide_at + wide, 2)
    finish = round(road_start + p["final_stretch"], 2)
    roads.append((road_start, finish + 4.0))
    # Seeded start offsets: who starts where, a little, by the seed.
    opponents = [(round((0.8 if i % 2 == 0 else -0.8) * (1 + i // 2), 2),
                  round(p["head_start"] + 3.0 * i + rng.uniform(-1.0, 1.0), 2))
                 for i in range(p["opponents"])]
    end = finish + 4.0 + 80
    c = {"roads": roads, "surfaces": surfaces, "gap_kinds": kinds, "finish_z": finish,
         "unroll_target_z": finish + 5.0, "opponents": opponents, "opponent_speed": p["opponent_speed"],
         "water_z": round((end - 50) / 2, 2), "water_length": round(end + 50, 2)}
    if difficulty == 0:
        c["guidance_z"] = 10.0  # the throw lesson, on the first level only
    return check_course(c)


def opponent_movement(speed):
    """The opponents' movement settings at a speed; their steps keep pace."""
    base = asset_fields("settings/opponent_movement.json")
    return {"asset": "PlayerMovementSettings",
            "fields": {"speed": speed, "animationSpeed": round(base["animationSpeed"] * speed / base["speed"], 3),
                       "rotationSpeed": base["rotationSpeed"]}}


def level_settings(n):
    paths, _ = palette_materials(n)
    return {"asset": "LevelSettings",
            "fields": {"groundMaterial": paths["road"], "trailMaterial": paths["surface"],
                       "curlMaterial": paths["curl"], "destructibleTerrainMaterial": paths["surface"]}}


def dress(n, c):
    """Level n's course in its palette."""
    paths, _ = palette_materials(n)
    c["materials"] = paths
    c["sky"] = PALETTES[n % len(PALETTES)]["sky"]
    return c


def write_json(path, data, root=ASSETS):
    with open(os.path.join(root, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def level_objects(n, c):
    """The objects of level n's scene; the first level has the steer lesson."""
    return course(c, f"settings/level{n}.json") + (steer_lesson() if n == 0 else [])


def level_course(n, seed):
    """Level n's course (its difficulty) from a seed, framed and dressed."""
    c = dress(n, generate(seed, n))
    c["opponent_settings"] = f"settings/level{n}_opponents.json"
    return c


def write_level(n, seed, out=None, root=ASSETS):
    """Generates level n (its difficulty) and writes its scene and settings
    into the asset folder root."""
    c = level_course(n, seed)
    write_json(c["opponent_settings"], opponent_movement(c["opponent_speed"]), root)
    write_json(f"settings/level{n}.json", level_settings(n), root)
    for path, material in palette_materials(n)[1].items():
        write_json(path, material, root)
    name = f"Level{n}"
    objects = level_objects(n, c)
    with open(out or os.path.join(root, "scenes", f"level{n}.json"), "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1)
        f.write("\n")
    return c


def write_build_list(count):
    """The boot scene, the levels in order, then every other scene as it was."""
    with open(os.path.join(ASSETS, "build.json")) as f:
        scenes = json.load(f)["scenes"]
    levels = [{"path": f"scenes/level{n}.json", "name": f"Level{n}"} for n in range(count)]
    is_level = lambda s: s["name"].startswith("Level") and s["name"][5:].isdigit()
    boot = [s for s in scenes if s["name"] == "Boot"]
    rest = [s for s in scenes if s["name"] != "Boot" and not is_level(s)]
    with open(os.path.join(ASSETS, "build.json"), "w") as f:
        json.dump({"scenes": boot + levels + rest}, f, indent=2)  # the list's own layout
        f.write("\n")


# The proof: each level generated from a seed is played by the autopilot
# several times; it passes when every run finishes (won or lost at the
# finish: no fall, no run stuck, no crash or callback error) within the time
# band. The shipped levels are read from its record, so only levels that
# passed ship.
PROOF_RECORD = os.path.join(HERE, "level_proof.json")
TIME_BAND = (25.0, 60.0)   # seconds from the start tap to the finish
PROOF_RUNS = 4             # autopilot seeds 1 to PROOF_RUNS per level


def shipped_seeds():
    """The seed of each shipped level (its index is its difficulty), from the
    proof record; a level the record does not show as passed is refused."""
    with open(PROOF_RECORD) as f:
        record = json.load(f)
    seeds = []
    for n in range(LEVEL_COUNT):
        entry = next((e for e in record["levels"] if e["level"] == n), None)
        if entry is None or entry.get("verdict") != "pass":
            raise CourseError(f"Level{n} has no passed proof in {os.path.basename(PROOF_RECORD)}: "
                              "run --prove with --ship")
        seeds.append(entry["seed"])
    return seeds


def verdict(row, runs):
    """'pass' or why a soaked level is rejected, from its soak figures."""
    if row["crashes"] or row["errors"]:
        return "crash or callback error"
    if row["stuck"]:
        return "stuck (still racing at the time limit)"
    if row["falls"]:
        return "fell"
    if row["wins"] + row["losses"] != runs:
        return "not every run finished"
    if row["shortestSeconds"] < TIME_BAND[0]:
        return f"shorter than {TIME_BAND[0]:g} s"
    if row["longestSeconds"] > TIME_BAND[1]:
        return f"longer than {TIME_BAND[1]:g} s"
    return "pass"


def prove_one(brindle, root, seed, difficulty, runs):
    """Generates level `difficulty` from `seed` into the asset folder root
    and soaks it; returns the proof entry."""
    import subprocess
    entry = {"level": difficulty, "seed": seed}
    try:
        write_level(difficulty, seed, root=root)
    except CourseError as e:
        entry["verdict"] = f"refused: {e}"
        return entry
    env = dict(os.environ, BRINDLE_ASSETS=root, TMPDIR=os.path.join(root, "tmp"))
    done = subprocess.run([brindle, "--soak", str(runs), "--levels", str(difficulty), "--seed", "1"],
                          env=env, capture_output=True, text=True)
    lines = done.stdout.strip().splitlines()
    try:
        row = json.loads(lines[-1])["soak"]["levels"][0]
    except (IndexError, KeyError, ValueError):
        entry["verdict"] = f"crash or callback error (exit {done.returncode}): {done.stderr.strip()[:200]}"
        return entry
    entry.update({k: row[k] for k in ("wins", "losses", "falls", "stuck")})
    entry.update(shortest=round(row["shortestSeconds"], 2), longest=round(row["longestSeconds"], 2))
    entry["verdict"] = verdict(row, runs)
    return entry


def prove(count, brindle, first_seed=1, runs=PROOF_RUNS, jobs=3, report=None, ship=False, out=sys.stdout):
    """Proves `count` levels: seed s makes a level of difficulty s mod the
    level count. Prints a summary (rejections by reason); with ship, the
    first passed seed of each difficulty becomes its shipped level."""
    import collections
    import concurrent.futures
    import shutil
    import tempfile
    import threading
    work = tempfile.mkdtemp(prefix="brindle-prove-")
    local = threading.local()
    made = []

    def root():
        if not hasattr(local, "root"):
            local.root = os.path.join(work, f"assets{len(made)}")
            made.append(local.root)
            shutil.copytree(ASSETS, local.root)
            os.makedirs(os.path.join(local.root, "tmp"))
        return local.root

    seeds = range(first_seed, first_seed + count)
    entries = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(lambda s=s: prove_one(brindle, root(), s, s % LEVEL_COUNT, runs))
                       for s in seeds]
            for k, fut in enumerate(futures):
                entries.append(fut.result())
                if report and (k + 1) % 25 == 0:
                    write_proof_report(report, entries, runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if report:
        write_proof_report(report, entries, runs)
    reasons = collections.Counter(e["verdict"].split(":")[0] for e in entries if e["verdict"] != "pass")
    passed = sum(e["verdict"] == "pass" for e in entries)
    print(f"proved {len(entries)} levels ({runs} runs each): {passed} passed, {len(entries) - passed} rejected",
          file=out)
    for reason, n in reasons.most_common():
        print(f"  {n:5d} {reason}", file=out)
    if ship:
        chosen = []
        for n in range(LEVEL_COUNT):
            entry = next((e for e in entries if e["level"] == n and e["verdict"] == "pass"), None)
            if entry is None:
                print(f"make_test_course: no seed of difficulty {n} passed; nothing shipped", file=sys.stderr)
                return 1
            chosen.append(entry)
        with open(PROOF_RECORD, "w") as f:
            json.dump({"runs": runs, "timeBand": list(TIME_BAND), "levels": chosen}, f, indent=1)
            f.write("\n")
    return 0


def write_proof_report(path, entries, runs):
    with open(path, "w") as f:
        json.dump({"runs": runs, "timeBand": list(TIME_BAND), "levels": entries}, f, indent=1)
        f.write("\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, help="generate one level from this seed")
    ap.add_argument("--difficulty", type=int, default=0, help="its difficulty, 0 up")
    ap.add_argument("--out", help="the scene file it goes to (default: its level's scene)")
    ap.add_argument("--set", action="append", default=[], metavar="NAME=VALUE",
                    help="replace one of the difficulty's parameters")
    ap.add_argument("--prove", type=int, metavar="N",
                    help="generate N levels (seed s: difficulty s mod the level count) and soak each")
    ap.add_argument("--brindle", default=os.path.join(HERE, "..", "build", "default", "bin", "brindle"),
                    help="the game program the proof soaks with")
    ap.add_argument("--first-seed", type=int, default=1, help="the proof's first seed")
    ap.add_argument("--runs", type=int, default=PROOF_RUNS, help="autopilot runs per proved level")
    ap.add_argument("--jobs", type=int, default=3, help="levels soaked at once")
    ap.add_argument("--report", help="write every proved level's figures to this JSON file")
    ap.add_argument("--ship", action="store_true",
                    help="ship the first passed seed of each difficulty (writes the proof record and the levels)")
    args = ap.parse_args(argv)
    try:
        if args.prove is not None:
            if args.prove < 1 or args.runs < 1 or not 1 <= args.jobs <= 8:
                ap.error("--prove and --runs take 1 or more, --jobs 1 to 8")
            rc = prove(args.prove, os.path.abspath(args.brindle), args.first_seed, args.runs, args.jobs,
                       args.report, args.ship)
            if rc or not args.ship:
                return rc
            for n, seed in enumerate(shipped_seeds()):
                write_level(n, seed)
            return 0
        if args.seed is not None:
            overrides = {}
            for kv in args.set:
                k, _, v = kv.partition("=")
                overrides[k] = float(v) if "." in v else int(v)
            c = generate(args.seed, args.difficulty, **overrides)
            objects = course(c, f"settings/level{args.difficulty}.json")
            with open(args.out or os.path.join(ASSETS, "scenes", f"level{args.difficulty}.json"), "w") as f:
                json.dump({"scene": f"Level{args.difficulty}", "objects": objects}, f, indent=1)
                f.write("\n")
            return 0
        seeds = shipped_seeds()
        write("TestCourse", "test_course.json", course(COURSE))
        for name, file, make in BENCH_SCENES:
            write(name, file, course(make()))
        for n, seed in enumerate(seeds):
            write_level(n, seed)
        write_build_list(LEVEL_COUNT)
    except CourseError as e:
        print(f"make_test_course: {e}", file=sys.stderr)
        return 2
    return 0

# Benchmark-only scenes: the test course laid three times end to end (the
# same racing, three times the objects), and the test course with sixteen
# opponents (seventeen racers scraping at once).
TEST_COURSE_LENGTH = 156.0


def tripled():
    def shifted(spans):
        return [(z0 + k * TEST_COURSE_LENGTH, z1 + k * TEST_COURSE_LENGTH) for k in range(3) for z0, z1 in spans]
    far = 2 * TEST_COURSE_LENGTH
    c = {k: v for k, v in COURSE.items() if k != "regions"}  # regions follow the layout
    c.update(roads=shifted(COURSE["roads"]), surfaces=shifted(COURSE["surfaces"]),
             finish_z=COURSE["finish_z"] + far, unroll_target_z=COURSE["unroll_target_z"] + far)
    return c


def crowded():
    return dict(COURSE, opponents=[(x, z + 1.5 * k) for k in range(4) for x, z in COURSE["opponents"]])


BENCH_SCENES = [("BenchLongCourse", "bench_long_course.json", tripled),
                ("BenchCrowdedCourse", "bench_crowded_course.json", crowded)]




if __name__ == "__main__":
    sys.exit(main())
