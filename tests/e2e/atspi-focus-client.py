#!/usr/bin/python3
"""An assistive-technology client that listens to the program's events.

Run inside a D-Bus session of its own (dbus-run-session) as
    atspi-focus-client.py PROGRAM [ARGUMENTS...]
it starts the program, finds it on the accessibility bus and reports, one
JSON object a line on standard output:
    {"window": the role of the application's window,
     "readout": {"role": ..., "editable": bool, "read_only": bool}}
It then listens for focus, showing and value events, presses "Turn left"
through its accessible action and, once that press is heard as a value
change of the readout (so that every event asked for reaches it), reports
    {"listening": true, "value": the readout's value}
The caller now gives the window the focus; once "Render" is heard to have
it, the client reports
    {"active": true}
The caller presses Return (a render) and then Left. The client reports
    {"focus_during_render": ["focused NAME", "unfocused NAME" or "focus NAME", ...],
     "value": the readout's value after Left}
where the focus events are those heard from then to the moment "Turn
right", the last button shown again by the render, is. It then waits for
a line on standard input before it ends the program. Failures are
reported as {"error": why}, with exit status 1.
"""

import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def report(**fields):
    print(json.dumps(fields), flush=True)


def descendants(node):
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


def find(what, look, timeout=20.0):
    """Asks `look` until it finds something, polling the bus."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = look()
        if found is not None:
            return found
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    raise RuntimeError("no " + what + " after %g s" % timeout)


def application(name):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == name:
            return candidate
    return None


class Events:
    """The events heard, handed out in order by wait()."""

    def __init__(self):
        self.heard = []

    def __call__(self, event):
        try:
            name = event.source.name
        except Exception:  # the source may be gone already
            name = ""
        self.heard.append((event.type, name, event.detail1))

    def wait(self, what, matches, timeout=20.0):
        """Runs the main loop until an event that `matches` is heard; returns
        the events heard up to and including it, which are taken."""
        deadline = time.monotonic() + timeout
        context = GLib.MainContext.default()
        while time.monotonic() < deadline:
            for index, event in enumerate(self.heard):
                if matches(*event):
                    taken, self.heard = self.heard[:index + 1], self.heard[index + 1:]
                    return taken
            context.iteration(False)
            time.sleep(0.01)
        raise RuntimeError("no %s heard after %g s (heard %s)" % (what, timeout, self.heard))


def main():
    program = subprocess.Popen(sys.argv[1:])
    try:
        app = find("kelvane-bitmap on the accessibility bus", lambda: application("kelvane-bitmap"))
        window = find("window", lambda: app[0] if app.childCount > 0 else None)
        angle = find("control named Angle", lambda: next((n for n in descendants(app) if n.name == "Angle"), None))
        states = angle.getState()
        report(window=window.getRoleName(),
               readout={"role": angle.getRoleName(),
                        "editable": states.contains(pyatspi.STATE_EDITABLE),
                        "read_only": states.contains(pyatspi.STATE_READ_ONLY)})

        events = Events()
        # The value change last: once it is heard, the program sends the
        # events asked for before it too.
        pyatspi.Registry.registerEventListener(events, "object:state-changed:focused", "object:state-changed:showing",
                                               "focus:", "object:property-change:accessible-value")
        turn_left = find("button named Turn left", lambda: next(
            (n for n in descendants(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Turn left"), None))
        action = turn_left.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise RuntimeError("Turn left has no Press action, only %s" % names)
        action.doAction(names.index("Press"))
        events.wait("value change of the readout",
                    lambda kind, name, _: kind.startswith("object:property-change:accessible-value") and name == "Angle")
        report(listening=True, value=angle.queryValue().currentValue)

        # Qt tells of a new focus by a state change and then a focus event.
        events.wait("focus on Render", lambda kind, name, _: kind.startswith("focus:") and name == "Render")
        report(active=True)
        during = events.wait("Turn right shown again",
                             lambda kind, name, shown: kind == "object:state-changed:showing" and name == "Turn right"
                             and shown)
        focus = [("focus " if kind.startswith("focus:") else "focused " if detail else "unfocused ") + name
                 for kind, name, detail in during
                 if kind == "object:state-changed:focused" or kind.startswith("focus:")]
        events.wait("value change of the readout after Left",
                    lambda kind, name, _: kind.startswith("object:property-change:accessible-value") and name == "Angle")
        report(focus_during_render=focus, value=angle.queryValue().currentValue)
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
