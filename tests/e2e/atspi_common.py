"""What the AT-SPI client scripts beside this file share.

Each client runs inside a D-Bus session of its own (dbus-run-session) as
    CLIENT SECONDS PROGRAM [ARGUMENTS...]
starts the program, talks to it over the accessibility bus and reports to
the test one JSON object a line on standard output. Once done it waits for
a line on standard input (the caller looks at the screen meanwhile) before
it ends the program. Each step polls the bus for the state it waits for,
all of them within SECONDS from the start: on a loaded machine the program
may take long to appear, and a call to it may fail while it starts.
Failures are reported as {"error": why}, with exit status 1.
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


def first(nodes):
    return next(iter(nodes), None)


def application(name):
    for candidate in pyatspi.Registry.getDesktop(0):
        if candidate is not None and candidate.name == name:
            return candidate
    return None


def press(button):
    """Presses `button` through its accessible action, as a screen reader does."""
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise RuntimeError("%s has no Press action, only %s" % (button.name, names))
    action.doAction(names.index("Press"))


class Deadline:
    def __init__(self, seconds):
        self.seconds = seconds
        self.end = time.monotonic() + seconds

    def passed(self):
        return time.monotonic() >= self.end

    def wait_for(self, find, what):
        """What find() gives once it is not None: asked again and again, a
        failed call to the bus counting as not yet, until the deadline. The
        main loop runs meanwhile, for the events listened to."""
        failure = None
        context = GLib.MainContext.default()
        while True:
            try:
                found = find()
                if found is not None:
                    return found
            except Exception as error:  # the program still starting, or busy
                failure = error
            if self.passed():
                break
            context.iteration(False)
            time.sleep(0.05)
        raise RuntimeError("no %s within %g s%s" % (what, self.seconds,
                                                    ", the last call failed: %s" % failure if failure else ""))


def run_client(steps):
    """Starts the program named on the command line, runs steps(deadline)
    and waits for the caller's line; returns the exit status."""
    deadline = Deadline(float(sys.argv[1]))
    program = subprocess.Popen(sys.argv[2:])
    try:
        steps(deadline)
        sys.stdin.readline()
        return 0
    except Exception as failure:  # reported to the test, which fails on it
        report(error=str(failure))
        return 1
    finally:
        program.terminate()
        program.wait(10)
