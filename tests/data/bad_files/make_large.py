#!/usr/bin/env python3
"""Writes the bad files too large to keep in the repository into OUTDIR.

Each file is named after its row in cases.tsv (<case>.json). Besides the
large files, the files that cannot be committed at all are made here: a
FIFO, a folder and a link to /dev/zero.
"""
import json
import os
import sys

out = sys.argv[1]


def write(name, text):
    with open(os.path.join(out, name), "w") as f:
        f.write(text)


def nested_children(levels):
    # {"name": "L0", "children": [{"name": "L1", "children": [ ... ]}]}
    head = "".join('{"name":"L%d","children":[' % i for i in range(levels))
    return head + '{"name":"Leaf"}' + "]}" * levels


def deep_array(depth):
    return "[" * depth + "]" * depth


# A chain of 13,000 nested children, and 8,000 levels, in a scene.
write("deep_children_13000.json", '{"objects":[' + nested_children(13000) + "]}\n")
write("deep_levels_8000.json", '{"objects":[' + nested_children(8000) + "]}\n")
# A 200,000-deep array as a field value, in a scene and in a template.
write("deep_array_scene.json",
      '{"objects":[{"name":"A","components":[{"type":"MeshFilter","fields":{"mesh":'
      + deep_array(200000) + "}}]}]}\n")
write("deep_array_template.json",
      '{"asset":"Template","root":{"name":"A","children":' + deep_array(200000) + "}}\n")
# 130 nested children in one file stay within the JSON depth but not within
# the hierarchy's.
write("deep_children_130.json", '{"objects":[' + nested_children(130) + "]}\n")
# A scene file beyond the size budget of 64 MiB; the size is refused before
# reading, so the file is sparse (its tail reads as zeros).
with open(os.path.join(out, "oversized_scene.json"), "w") as f:
    f.write('{"objects":[')
    f.truncate((64 << 20) + 1)
# Too many objects in one flat list.
objs = ",".join('{"name":"O%d"}' % i for i in range(60000))
write("too_many_objects.json", '{"objects":[' + objs + "]}\n")

# 130 templates, each placing the next: the hierarchy grows a level a template.
for i in range(130):
    child = ',"children":[{"template":"%s/chain_%d.json"}]' % (out, i + 1) if i < 129 else ""
    write("chain_%d.json" % i, '{"asset":"Template","root":{"name":"C%d"%s}}\n' % (i, child))
write("deep_templates.json", '{"objects":[{"template":"%s/chain_0.json"}]}\n' % out)
# The same limits hold for input scripts and settings.
write("deep_array_input.json", '{"events":' + deep_array(200000) + "}\n")
write("deep_array_settings.json", '{"asset":"CurlMeshGeneratorSettings","fields":{"width":' + deep_array(100000) + "}}\n")
with open(os.path.join(out, "oversized_input.json"), "w") as f:
    f.write('{"events":[')
    f.truncate((64 << 20) + 1)

# Files that are not regular files.
os.mkfifo(os.path.join(out, "fifo_scene.json"))
os.mkdir(os.path.join(out, "folder_scene.json"))
os.symlink("/dev/zero", os.path.join(out, "dev_zero_scene.json"))
os.symlink("/dev/zero", os.path.join(out, "dev_zero_input.json"))
os.mkfifo(os.path.join(out, "fifo_input.json"))
os.mkdir(os.path.join(out, "folder_input.json"))
os.mkfifo(os.path.join(out, "fifo_sound.wav"))
