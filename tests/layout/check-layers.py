#!/usr/bin/env python3
"""Checks that the product's folders depend on each other one way only, and
that each folder is its own namespace.

Each folder may include headers from the folders listed before it in
LAYERS and from itself, never from one after it; a folder's CMake library
may link only libraries of earlier folders. Every namespace a folder's file
opens at its top level is named after the folder, except a block that only
declares another folder's classes ahead of their use. Prints every include,
link or namespace out of place and exits 1 if there is one.
"""
import os
import re
import sys

# Lowest first. Two folders on one line do not use each other.
LAYERS = [
    ["raster", "messages", "threads", "processes"],
    ["platform", "pictures", "drawing", "formats"],
    ["decoder"],
    ["window"],
    ["batch"],
    ["app"],
]

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
level = {folder: index for index, line in enumerate(LAYERS) for folder in line}
include = re.compile(r'#include "([a-z]+)/[^"]+"')
problems = []
namespace_opening = re.compile(r"^namespace ([A-Za-z_][\w:]*) \{(.*)$")
forward_declaration = re.compile(r"^\s*(class|struct) \w+;\s*$")


def namespaces_out_of_place(folder, name, lines):
    """The top-level namespace blocks of a file that are not its folder's."""
    found = []
    for number, line in enumerate(lines, 1):
        opening = namespace_opening.match(line)
        if not opening or opening.group(1) == folder:
            continue
        # A block on one line, or one running to its closing brace.
        body = [opening.group(2).rstrip("}")] if opening.group(2).strip().endswith("}") else []
        if not body:
            for following in lines[number:]:
                if following.startswith("}"):
                    break
                body.append(following)
        if not all(forward_declaration.match(entry) or not entry.strip() for entry in body):
            found.append(f"{folder}/{name}:{number}: namespace {opening.group(1)}, which is not its folder's")
    return found


for folder in level:
    directory = os.path.join(root, folder)
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if name.endswith((".cpp", ".h")):
            lines = open(path, encoding="utf-8").read().split("\n")
            problems += namespaces_out_of_place(folder, name, lines)
            for number, line in enumerate(lines, 1):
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
