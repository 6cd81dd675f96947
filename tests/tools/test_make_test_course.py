"""The course generator: the levels it writes can be finished, it refuses
parameters no racer could finish, and the shipped scenes are its output."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_test_course as gen  # noqa: E402

# Bridge per unit of patch, as the generator plans it.
PER_UNIT = gen.BRIDGE_PER_SCRAPED * gen.SCRAPE_SHARE


def course(roads, surfaces, kinds=None, opponent_speed=6.0):
    c = {"roads": roads, "surfaces": surfaces, "finish_z": roads[-1][1] - 4,
         "unroll_target_z": roads[-1][1] + 1, "opponents": [], "opponent_speed": opponent_speed}
    if kinds:
        c["gap_kinds"] = kinds
    return c


def patch_for(bridge):
    """The patch length that gives exactly this much bridge."""
    return bridge / PER_UNIT


class CheckCourse(unittest.TestCase):
    # (name, course, the refusal's words or None when it is finishable)
    CASES = [
        ("narrow gap at the slowest reach", course([(0, 40), (43, 80)], [], ["narrow"]), None),
        ("narrow gap past the slowest reach", course([(0, 40), (43.01, 80)], [], ["narrow"]), "jump reach 3"),
        ("reach of the user when opponents are faster",
         course([(0, 40), (43.5, 80)], [], ["narrow"], opponent_speed=7.2), None),
        ("opponents faster than the bridge boxes", course([(0, 40), (42, 80)], [], ["narrow"], opponent_speed=7.3),
         "above 7.2"),
        ("wide gap with just enough surface",
         course([(0, 40), (48, 90)], [(5, 5 + patch_for(10.0) + 1e-6)], ["wide"]), None),
        ("wide gap with too little surface",
         course([(0, 40), (48, 90)], [(5, 5 + patch_for(9.9))], ["wide"]), "gives 9.9 of bridge, it needs 10.0"),
        ("a narrow gap on the way spends bridge",
         course([(0, 20), (22.5, 40), (48, 90)], [(2, 2 + patch_for(10.0))], ["narrow", "wide"]), "needs 10.0"),
        ("surface before the last wide gap does not count again",
         course([(0, 60), (66, 100), (108, 150)], [(2, 2 + patch_for(30))], ["wide", "wide"]), "gives 0.0"),
        ("gap kinds worked out from the widths", course([(0, 40), (42.5, 80), (90, 130)], [(45, 50)]),
         "wide gap at z 80"),
        ("overlapping roads", course([(0, 40), (30, 80)], []), "overlap"),
        ("surface off the road", course([(0, 40), (42, 80)], [(35, 45)]), "not on one road"),
    ]

    def test_cases(self):
        for name, c, refusal in self.CASES:
            with self.subTest(name):
                if refusal is None:
                    gen.check_course(c)
                else:
                    with self.assertRaises(gen.CourseError) as e:
                        gen.check_course(c)
                    self.assertIn(refusal, str(e.exception))


class Generate(unittest.TestCase):
    def test_every_difficulty_and_seed_gives_a_finishable_rising_course(self):
        previous = None
        for d in range(gen.LEVEL_COUNT):
            for seed in range(1, 40):
                c = gen.generate(seed, d)  # checks itself; raises when unfinishable
                zs = [z for r in c["roads"] for z in r]
                self.assertEqual(zs, sorted(zs), "straight roads along +z, in order")
                self.assertTrue(3 <= len(c["opponents"]) <= 5)
                self.assertLessEqual(c["opponent_speed"], gen.MAX_OPPONENT_SPEED)
                self.assertEqual("guidance_z" in c, d == 0, "the throw lesson on the first level only")
                self.assertEqual(c["gap_kinds"].count("wide"), gen.difficulty_params(d)["wide_gaps"])
            p = gen.difficulty_params(d)
            if previous:
                for harder in ("wide_gap", "opponents", "opponent_speed", "head_start", "final_stretch"):
                    self.assertGreaterEqual(p[harder], previous[harder], harder)
                self.assertLess(p["spare"], previous["spare"])
            previous = p

    def test_the_same_seed_gives_the_same_course_and_another_seed_another(self):
        self.assertEqual(gen.generate(5, 3), gen.generate(5, 3))
        self.assertNotEqual(gen.generate(5, 3)["roads"], gen.generate(6, 3)["roads"])

    def test_impossible_parameters_are_refused_with_the_reason(self):
        cases = [({"narrow_gap": 3.0}, "past the slowest racer's jump reach 2.8"),
                 ({"spare": -0.2}, "negative"),
                 ({"opponents": 6}, "3 to 5"),
                 ({"opponent_speed": 8.0}, "above 7.2"),
                 ({"jump": 1}, "unknown course parameters: jump")]
        for overrides, words in cases:
            with self.subTest(str(overrides)):
                with self.assertRaises(gen.CourseError) as e:
                    gen.generate(1, 0, **overrides)
                self.assertIn(words, str(e.exception))

    def test_the_command_refuses_without_writing_a_level(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "level.json")
            err = io.StringIO()
            with contextlib.redirect_stderr(err):
                rc = gen.main(["--seed", "3", "--difficulty", "2", "--set", "narrow_gap=3.5", "--out", out])
            self.assertEqual(rc, 2)
            self.assertIn("jump reach", err.getvalue())
            self.assertFalse(os.path.exists(out))
            self.assertEqual(gen.main(["--seed", "3", "--difficulty", "2", "--out", out]), 0)
            with open(out) as f:
                self.assertEqual(json.load(f)["scene"], "Level2")


class ShippedScenes(unittest.TestCase):
    def read(self, path):
        with open(os.path.join(gen.ASSETS, path)) as f:
            return f.read()

    def test_the_levels_are_the_generators_and_follow_the_boot_scene(self):
        names = [s["name"] for s in json.loads(self.read("build.json"))["scenes"]]
        self.assertEqual(names[:gen.LEVEL_COUNT + 1], ["Boot"] + [f"Level{n}" for n in range(gen.LEVEL_COUNT)])
        for keep in ("TestCourse", "Demo", "RacerFixture"):
            self.assertIn(keep, names)
        for n, seed in enumerate(gen.shipped_seeds()):
            c = gen.level_course(n, seed)
            shipped = json.loads(self.read(f"scenes/level{n}.json"))
            self.assertEqual(shipped["objects"], json.loads(json.dumps(gen.level_objects(n, c))),
                             f"Level{n}: run tools/make_test_course.py")
            speed = json.loads(self.read(c["opponent_settings"]))["fields"]["speed"]
            self.assertEqual(speed, c["opponent_speed"])

    def test_every_shipped_level_passed_the_proof(self):
        with open(gen.PROOF_RECORD) as f:
            record = json.load(f)
        self.assertEqual(record["timeBand"], list(gen.TIME_BAND))
        for n, seed in enumerate(gen.shipped_seeds()):
            entry = next(e for e in record["levels"] if e["level"] == n)
            self.assertEqual((entry["seed"], entry["verdict"]), (seed, "pass"))
            self.assertEqual(entry["wins"] + entry["losses"], record["runs"], "every run finished")
            self.assertTrue(gen.TIME_BAND[0] <= entry["shortest"] <= entry["longest"] <= gen.TIME_BAND[1])

    def test_a_level_without_a_passed_proof_is_not_shipped(self):
        saved = gen.PROOF_RECORD
        with tempfile.TemporaryDirectory() as tmp:
            for levels, words in [([], "Level0 has no passed proof"),
                                  ([{"level": n, "seed": 1, "verdict": "pass" if n != 3 else "fell"}
                                    for n in range(gen.LEVEL_COUNT)], "Level3 has no passed proof")]:
                with self.subTest(words):
                    gen.PROOF_RECORD = os.path.join(tmp, "proof.json")
                    with open(gen.PROOF_RECORD, "w") as f:
                        json.dump({"levels": levels}, f)
                    try:
                        with self.assertRaises(gen.CourseError) as e:
                            gen.shipped_seeds()
                    finally:
                        gen.PROOF_RECORD = saved
                    self.assertIn(words, str(e.exception))

    def test_each_level_has_its_own_palette_with_a_curl_that_stands_out(self):
        def distance(a, b):
            return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5
        seen = set()
        for n in range(gen.LEVEL_COUNT):
            paths, files = gen.palette_materials(n)
            colour = {part: files[path]["fields"]["color"][:3] for part, path in paths.items()}
            with self.subTest(f"Level{n}"):
                self.assertGreater(distance(colour["curl"], colour["surface"]), 0.5, "curl against surface")
                self.assertGreater(distance(colour["surface"], colour["road"]), 0.3, "surface against road")
                self.assertEqual(json.loads(self.read(paths["curl"])), files[paths["curl"]])
                scene = json.loads(self.read(f"scenes/level{n}.json"))["objects"]
                env = next(o for o in scene if o["name"] == "Environment")["components"][0]["fields"]
                self.assertEqual((env["rollMaterial"], env["destructibleTerrainMaterial"]),
                                 (paths["curl"], paths["surface"]))
                sky = next(o for o in scene if o["name"] == "Main Camera")["components"][0]["fields"]
                self.assertEqual(sky["backgroundColor"][:3], gen.PALETTES[n]["sky"])
            seen.add(tuple(colour["surface"]))
        self.assertEqual(len(seen), gen.LEVEL_COUNT, "no two levels share a surface colour")

    def test_a_fall_into_any_gap_lands_in_water_that_ends_the_level(self):
        # A failed racer walks on while it falls: the water under a gap
        # reaches past the gap's far edge, under the next road.
        for n in range(gen.LEVEL_COUNT):
            scene = json.loads(self.read(f"scenes/level{n}.json"))["objects"]
            roads = sorted((o["transform"]["position"][2] - o["transform"]["scale"][2] / 2,
                            o["transform"]["position"][2] + o["transform"]["scale"][2] / 2)
                           for o in scene if o["name"].startswith("Road "))
            zones = []
            for o in scene:
                if o["name"].startswith("Water Zone "):
                    z, size = o["transform"]["position"][2], o["components"][0]["fields"]["size"][2]
                    zones.append((z - size / 2, z + size / 2))
            for (_, a1), (b0, _) in zip(roads, roads[1:]):
                with self.subTest(f"Level{n} gap at {a1:g}"):
                    for z in (a1 + 0.1, b0, b0 + gen.FALL_RUN_ON - 0.1):
                        self.assertTrue(any(z0 <= z <= z1 for z0, z1 in zones), z)

    def test_the_test_course_is_unchanged(self):
        text = json.dumps({"scene": "TestCourse", "objects": gen.course(gen.COURSE)}, indent=1) + "\n"
        self.assertEqual(self.read("scenes/test_course.json"), text)


if __name__ == "__main__":
    unittest.main()
