#!/usr/bin/env python3
"""Keeps the libraries in their layers.

Reads every #include of the program's own code (engine/, game/, app/) and
fails, naming the file and the include, when a library includes a folder above
it in LAYERS, or one that its CMake link line (with what those libraries link)
leaves out, or anything from tests/, tools/, bench/ or fuzz/. A library that
links one above it fails as well.

    check_layers.py [repository root]
"""

import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inl")
NOT_PRODUCTION = ("tests/", "tools/", "bench/", "fuzz/")

ENGINE = ["engine/core", "engine/media", "engine/network", "engine/world"]
GAME = ["game/protocol", "game/session", "game/characters", "game/rules", "game/match", "game/accounts",
        "game/ui"]


def layers():
    """Each library folder and the folders its code may include."""
    allowed = {
        "engine/core": ["engine/core"],
        "engine/media": ["engine/core", "engine/media"],
        "engine/network": ["engine/core", "engine/network"],
        "engine/world": ENGINE,
        "game/protocol": ["engine/core", "engine/network", "game/protocol"],
    }
    # From the session up, each game library may include the whole engine and
    # every game library below it.
    below = list(ENGINE) + ["game/protocol"]
    for folder in GAME[1:]:
        below.append(folder)
        allowed[folder] = list(below)
    allowed["app"] = ENGINE + GAME + ["app"]
    return {folder: set(folders) for folder, folders in allowed.items()}


LAYERS = layers()

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
LIBRARY_CALL = re.compile(r"ombrix_library\s*\(([^)]*)\)", re.S)


def layer_of(path):
    """The layer folder a repository path lies in, or None."""
    best = None
    for folder in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def read_links(root):
    """Each layer's library name, and each library's ombrix_* links."""
    library_of = {}
    links = {}
    for folder in LAYERS:
        cmake = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        with open(cmake, encoding="utf-8") as file:
            text = "\n".join(line.split("#", 1)[0] for line in file)
        for call in LIBRARY_CALL.finditer(text):
            words = call.group(1).split()
            library_of[folder] = words[0]
            links[words[0]] = [word for word in words[2:] if word.startswith("ombrix_")]
    return library_of, links


def reachable(library, links):
    """The libraries one links, directly or through others."""
    seen = set()
    waiting = [library]
    while waiting:
        for linked in links.get(waiting.pop(), []):
            if linked not in seen:
                seen.add(linked)
                waiting.append(linked)
    return seen


def include_target(root, source, included):
    """The repository path an include names, or None for a header from elsewhere."""
    if included.split("/", 1)[0] in ("engine", "game", "app", "tests", "tools", "bench", "fuzz"):
        return included
    beside = os.path.normpath(os.path.join(os.path.dirname(source), included))
    if os.path.exists(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    return None


def check_links(library_of, links):
    faults = []
    layer_of_library = {library: folder for folder, library in library_of.items()}
    for folder, library in sorted(library_of.items()):
        for linked in links[library]:
            target = layer_of_library.get(linked)
            if target is not None and target not in LAYERS[folder]:
                faults.append("%s/CMakeLists.txt: %s links %s, a layer above it" % (folder, library, linked))
    return faults


def check_includes(root, library_of, links):
    faults = []
    files = 0
    for top in ("engine", "game", "app"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                files += 1
                source = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                faults += check_file(root, source, library_of, links)
    if files == 0:
        faults.append("no source files under %s" % root)
    return faults


def check_file(root, source, library_of, links):
    folder = layer_of(source)
    if folder is None:
        return ["%s: its folder has no place in the layers" % source]
    library = library_of.get(folder)
    linked = reachable(library, links) | {library}
    faults = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            target = include_target(root, source, included)
            if target is None:
                continue
            where = "%s:%d: #include \"%s\"" % (source, number, included)
            if target.startswith(NOT_PRODUCTION):
                faults.append("%s: the program's code includes %s" % (where, target.split("/", 1)[0] + "/"))
                continue
            wanted = layer_of(target)
            if wanted is None:
                faults.append("%s: a folder with no place in the layers" % where)
            elif wanted not in LAYERS[folder]:
                faults.append("%s: %s may not include %s" % (where, folder, wanted))
            elif library_of.get(wanted) is not None and library_of[wanted] not in linked:
                faults.append("%s: %s does not link %s" % (where, library, library_of[wanted]))
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    library_of, links = read_links(root)
    faults = ["%s/CMakeLists.txt: no ombrix_library" % folder for folder in sorted(LAYERS) if folder not in library_of]
    faults += check_links(library_of, links) + check_includes(root, library_of, links)
    for fault in faults:
        print(fault)
    if faults:
        print("%d layering fault(s)" % len(faults))
        return 1
    print("Every include keeps to its layer.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
