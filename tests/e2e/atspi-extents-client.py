#!/usr/bin/python3
"""An assistive-technology client that reads where the controls are.

Run as atspi_common.py describes, it finds the program on the accessibility
bus and, once every control named below is there, reports
    {"extents": {NAME: [x, y, width, height] on the screen, ...}}
"""

import sys

import pyatspi

from atspi_common import application, descendants, report, run_client

NAMES = ("Turn left", "Render", "Turn right", "Angle", "Turned picture", "Source picture")


def extents(app):
    found = {}
    for node in descendants(app):
        if node.name in NAMES:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found[node.name] = [box.x, box.y, box.width, box.height]
    return found


def every_control():
    app = application("kelvane-bitmap")
    found = extents(app) if app is not None else {}
    if not all(name in found for name in NAMES):
        raise RuntimeError("only %s" % sorted(found))
    return found


def steps(deadline):
    report(extents=deadline.wait_for(every_control, "full set of named controls on the accessibility bus"))


if __name__ == "__main__":
    sys.exit(run_client(steps))
