#!/usr/bin/python3
"""An assistive-technology client that reads where the controls are.

Run inside a D-Bus session of its own (dbus-run-session) as
    atspi-extents-client.py PROGRAM [ARGUMENTS...]
it starts the program, finds it on the accessibility bus and, once the
buttons "Turn left", "Render" and "Turn right" are there, reports one JSON
object on standard output:
    {"extents": {NAME: [x, y, width, height] on the screen, ...}}
for every named control. It then waits for a line on standard input before
it ends the program. Failures are reported as {"error": why}, with exit
status 1.
"""

import json
import subprocess
import sys
import time

import pyatspi

NAMES = ("Turn left", "Render", "Turn right", "Angle", "Turned picture", "Source picture")


def report(**fields):
    print(json.dumps(fields), flush=True)


def descendants(node):
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


def application(name):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == name:
            return candidate
    return None


def extents(app):
    found = {}
    for node in descendants(app):
        if node.name in NAMES:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found[node.name] = [box.x, box.y, box.width, box.height]
    return found


def main():
    program = subprocess.Popen(sys.argv[1:])
    try:
        deadline = time.monotonic() + 60
        found = {}
        while time.monotonic() < deadline:
            app = application("kelvane-bitmap")
            found = extents(app) if app is not None else {}
            if all(name in found for name in NAMES):
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("not every control on the accessibility bus, only %s" % sorted(found))
        report(extents=found)
        sys.stdin.readline()
        return 0
    except Exception as failure:  # reported to the test, which fails on it
        report(error=str(failure))
        return 1
    finally:
        program.terminate()
        program.wait(10)


if __name__ == "__main__":
    sys.exit(main())
