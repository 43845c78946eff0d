#!/usr/bin/env python3
"""Checks that the product's folders depend on each other one way only.

Each folder may include headers from the folders listed before it in
LAYERS and from itself, never from one after it; a folder's CMake library
may link only libraries of earlier folders. Prints every include or link
that runs back up and exits 1 if there is one.
"""
import os
import re
import sys

# Lowest first. Two folders on one line do not use each other.
LAYERS = [
    ["raster", "messages"],
    ["platform", "pictures"],
    ["drawing", "decoder"],
    ["window"],
    ["batch"],
    ["app"],
]

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
level = {folder: index for index, line in enumerate(LAYERS) for folder in line}
include = re.compile(r'#include "([a-z]+)/[^"]+"')
problems = []
for folder in level:
    directory = os.path.join(root, folder)
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if name.endswith((".cpp", ".h")):
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                match = include.match(line)
                if match and match.group(1) in level and match.group(1) != folder \
                        and level[match.group(1)] >= level[folder]:
                    problems.append(f"{folder}/{name}:{number}: includes {match.group(1)}/, which is not below it")
        elif name == "CMakeLists.txt":
            text = open(path, encoding="utf-8").read()
            for links in re.findall(r"target_link_libraries\(\s*" + folder + r"\s+([^)]*)\)", text):
                for used in links.split():
                    if used in level and used != folder and level[used] >= level[folder]:
                        problems.append(f"{folder}/CMakeLists.txt: links {used}, which is not below it")
missing = [f for f in os.listdir(root) if os.path.isfile(os.path.join(root, f, "CMakeLists.txt"))
           and any(n.endswith(".cpp") for n in os.listdir(os.path.join(root, f)))
           and f not in level and f not in ("tests", "bench")]
problems += [f"{f}/: a folder of product code that has no layer" for f in missing]
print("\n".join(problems) if problems else "every folder depends only on folders below it")
sys.exit(1 if problems else 0)
