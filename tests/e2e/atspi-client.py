#!/usr/bin/python3
"""An assistive-technology client of the program, over AT-SPI.

Run inside a D-Bus session of its own (dbus-run-session) as
    atspi-client.py SECONDS PROGRAM [ARGUMENTS...]
it starts the program, finds it on the accessibility bus and reports, one
JSON object a line on standard output:
    {"buttons": [the push buttons' accessible names]}
    {"readout": the text of the control named "Angle"}
then presses "Turn left" through its accessible action, waits for the
readout to change and reports
    {"readout": the new text}
    {"pressed": true}
It then waits for a line on standard input (the caller looks at the screen
meanwhile) before it ends the program. Each step polls the bus for the state
it waits for, all of them within SECONDS from the start: on a loaded machine
the program may take long to appear, and a call to it may fail while it
starts. Failures are reported as {"error": why}, with exit status 1.
"""

import json
import subprocess
import sys
import time

import pyatspi


def report(**fields):
    print(json.dumps(fields), flush=True)


def descendants(node):
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


class Deadline:
    def __init__(self, seconds):
        self.seconds = seconds
        self.end = time.monotonic() + seconds

    def wait_for(self, find, what):
        """What find() gives once it is not None: asked again and again, a
        failed call to the bus counting as not yet, until the deadline."""
        failure = None
        while True:
            try:
                found = find()
                if found is not None:
                    return found
            except Exception as error:  # the program still starting, or busy
                failure = error
            if time.monotonic() >= self.end:
                break
            time.sleep(0.05)
        raise RuntimeError("no %s within %g s%s" % (what, self.seconds,
                                                    ", the last call failed: %s" % failure if failure else ""))


def application(name):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == name:
            return candidate
    return None


def first(nodes):
    return next(iter(nodes), None)


def main():
    deadline = Deadline(float(sys.argv[1]))
    program = subprocess.Popen(sys.argv[2:])
    try:
        app = deadline.wait_for(lambda: application("kelvane-bitmap"), "kelvane-bitmap on the accessibility bus")
        # The readout first: once it is there, the whole form is.
        angle = deadline.wait_for(lambda: first(n for n in descendants(app) if n.name == "Angle"), "control named Angle")
        buttons = deadline.wait_for(
            lambda: [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON] or None,
            "push buttons")
        report(buttons=[button.name for button in buttons])

        text = deadline.wait_for(angle.queryText, "text of the control named Angle")
        before = deadline.wait_for(lambda: text.getText(0, -1), "text of the control named Angle")
        report(readout=before)

        turn_left = first(b for b in buttons if b.name == "Turn left")
        if turn_left is None:
            raise RuntimeError("no button named Turn left")
        action = turn_left.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise RuntimeError("Turn left has no Press action, only %s" % names)
        action.doAction(names.index("Press"))
        after = deadline.wait_for(lambda: text.getText(0, -1) if text.getText(0, -1) != before else None,
                                  "change of the readout")
        report(readout=after)
        report(pressed=True)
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
