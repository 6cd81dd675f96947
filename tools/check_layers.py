#!/usr/bin/env python3
"""Checks the includes of the source tree against the layers and the engine
module graph.

The layers, lowest first: platform/ (engine), foundation/, framework/, game/,
apps/. A file may include its own layer and those below it. Inside platform/
a module may include itself and the modules it lists as DEPS in its
brindle_engine_module() call in platform/CMakeLists.txt, the one place the
graph is written. Includes between engine modules may not form a cycle.
Tests under tests/<layer>/ count as that layer; bench/ and fuzz/ count as apps
(benchmarks race the whole game, some with the application's autopilot; fuzz
targets load files with every component type of the game and its demos).
When docs/architecture.md has the module table, its "may use" column must
match the DEPS.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository)
Exit status 1 and one line per problem when anything is wrong.
"""

import pathlib
import re
import sys

LAYERS = ["platform", "foundation", "framework", "game", "apps"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
MODULE_CALL = re.compile(r"^\s*brindle_engine_module\(([^)]*)\)", re.MULTILINE)
KEYWORDS = {"DEPS", "PUBLIC_LIBS", "LIBS"}


def read_modules(root):
    """The declared graph: module -> the modules it may use, in order."""
    text = (root / "platform" / "CMakeLists.txt").read_text()
    text = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
    modules = {}
    for call in MODULE_CALL.finditer(text):
        words = call.group(1).split()
        name, deps, section = words[0], [], None
        for w in words[1:]:
            if w in KEYWORDS:
                section = w
            elif section == "DEPS":
                deps.append(w)
        modules[name] = deps
    return modules


def read_doc_table(root):
    """module -> set of modules in the "may use" column, or None without a table."""
    doc = root / "docs" / "architecture.md"
    if not doc.exists():
        return None
    rows, in_table = {}, False
    for line in doc.read_text().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("|") and len(cells) >= 3 and cells[0] == "module" and cells[2] == "may use":
            in_table = True
            continue
        if not in_table:
            continue
        if not line.startswith("|"):
            break
        if set(cells[0]) <= {"-", " "}:
            continue
        name = cells[0].strip("`")
        rows[name] = set(re.findall(r"`([a-z_0-9]+)`", cells[2]))
    return rows if in_table else None


def layer_of(rel):
    """The layer a file counts as, by its path below the root."""
    top = rel.parts[0]
    if top in LAYERS:
        return top
    if top == "tests" and len(rel.parts) > 2 and rel.parts[1] in LAYERS:
        return rel.parts[1]
    if top == "tests" and len(rel.parts) > 2 and rel.parts[1] == "app":
        return "apps"
    if top in ("bench", "fuzz"):
        return "apps"
    return None


def module_of(rel):
    """The engine module of a file under platform/ or tests/platform/."""
    parts = rel.parts[1:] if rel.parts[0] == "platform" else rel.parts[2:]
    return parts[0] if len(parts) > 1 else None


def source_files(root):
    for top in LAYERS + ["tests", "bench", "fuzz"]:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            rel = path.relative_to(root)
            if rel.parts[:2] == ("tests", "data"):
                continue  # fixtures, this check's own among them
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path, rel


def find_cycles(graph):
    """Every cycle of the graph, one per strongly connected part: the nodes
    in the order of a path round it, the first repeated at the end."""
    index, low, stack, on_stack, parts = {}, {}, [], set(), []

    def connect(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = set()
            while True:
                n = stack.pop()
                on_stack.discard(n)
                part.add(n)
                if n == node:
                    break
            if len(part) > 1 or node in graph.get(node, ()):
                parts.append(part)

    for node in sorted(graph):
        if node not in index:
            connect(node)

    cycles = []
    for part in parts:
        start = min(part)
        path, seen = [start], {start}
        # Walk inside the part until the walk closes; any part is strongly
        # connected, so a closing step back to a visited node always exists.
        while True:
            succ = sorted(n for n in graph.get(path[-1], ()) if n in part)
            back = [n for n in succ if n in seen]
            if back:
                path = path[path.index(back[0]):] + [back[0]]
                break
            path.append(succ[0])
            seen.add(succ[0])
        cycles.append(path)
    return sorted(cycles)


def check(root):
    problems = []
    modules = read_modules(root)
    if not modules:
        return [f"{root}/platform/CMakeLists.txt: no brindle_engine_module() calls"], 0
    for name, deps in modules.items():
        for d in deps:
            if d not in modules:
                problems.append(f"platform/CMakeLists.txt: module {name} uses {d}, which is not a module")
    for cycle in find_cycles({m: set(d) for m, d in modules.items()}):
        problems.append("platform/CMakeLists.txt: the module graph has a cycle: " + " -> ".join(cycle))

    doc = read_doc_table(root)
    if doc is not None:
        for name in sorted(set(modules) | set(doc)):
            if name not in doc:
                problems.append(f"docs/architecture.md: module {name} is missing from the module table")
            elif name not in modules:
                problems.append(f"docs/architecture.md: module {name} is not built")
            elif doc[name] != set(modules[name]):
                problems.append(f"docs/architecture.md: module {name} may use "
                                f"{sorted(modules[name])}, the table says {sorted(doc[name])}")

    include_graph = {}  # module -> {module: first include that makes the edge}
    files = 0
    for path, rel in source_files(root):
        layer = layer_of(rel)
        if layer is None:
            continue
        files += 1
        in_tests = rel.parts[0] == "tests"
        module = module_of(rel) if layer == "platform" and rel.parts[0] == "platform" else None
        if module is not None and module not in modules:
            problems.append(f"{rel}: folder platform/{module} is not a module in platform/CMakeLists.txt")
            module = None
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = pathlib.PurePosixPath(m.group(1))
            if len(target.parts) < 2 or target.parts[0] not in LAYERS:
                continue  # a system header, or one beside the file
            if in_tests and (root / "tests" / target).exists():
                continue  # a test helper of the mirrored tree
            where = f"{rel}:{number}"
            to_layer = target.parts[0]
            if LAYERS.index(to_layer) > LAYERS.index(layer):
                problems.append(f"{where}: {layer} includes {target} from the layer above ({to_layer})")
                continue
            if to_layer != "platform" or module is None:
                continue
            to_module = target.parts[1] if len(target.parts) > 2 else None
            if to_module is None or to_module not in modules:
                problems.append(f"{where}: {target} is in no engine module")
                continue
            if to_module == module:
                continue
            include_graph.setdefault(module, {}).setdefault(to_module, where)
            if to_module not in modules[module]:
                problems.append(f"{where}: module {module} includes {target}, "
                                f"but {to_module} is not among its DEPS {modules[module]}")

    for cycle in find_cycles({m: set(t) for m, t in include_graph.items()}):
        steps = [f"{a} -> {b} ({include_graph[a][b]})" for a, b in zip(cycle, cycle[1:])]
        problems.append("include cycle between engine modules: " + ", ".join(steps))
    return problems, files


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems, files = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) in {root}")
        return 1
    print(f"check_layers: {files} files follow the layers and the module graph")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
