#!/usr/bin/python3
"""An assistive-technology client that listens to the program's events.

Run as atspi_common.py describes, it finds the program on the accessibility
bus and reports:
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
where the focus events are those heard from then until the value change
that Left makes, which the window handles after the render.
"""

import sys

import pyatspi

from atspi_common import application, descendants, first, press, report, run_client


class Events:
    """The events heard, handed out in order by wait()."""

    def __init__(self, deadline):
        self.deadline = deadline
        self.heard = []

    def __call__(self, event):
        try:
            name = event.source.name
        except Exception:  # the source may be gone already
            name = ""
        self.heard.append((event.type, name, event.detail1))

    def wait(self, what, matches):
        """Runs the main loop until an event that `matches` is heard; returns
        the events heard up to and including it, which are taken."""
        def taken():
            for index, event in enumerate(self.heard):
                if matches(*event):
                    taken, self.heard = self.heard[:index + 1], self.heard[index + 1:]
                    return taken
            return None
        try:
            return self.deadline.wait_for(taken, what + " heard")
        except RuntimeError as failure:
            raise RuntimeError("%s (heard %s)" % (failure, self.heard)) from None


def steps(deadline):
    app = deadline.wait_for(lambda: application("kelvane-bitmap"), "kelvane-bitmap on the accessibility bus")
    window = deadline.wait_for(lambda: app[0] if app.childCount > 0 else None, "window")
    angle = deadline.wait_for(lambda: first(n for n in descendants(app) if n.name == "Angle"), "control named Angle")
    states = angle.getState()
    report(window=window.getRoleName(),
           readout={"role": angle.getRoleName(),
                    "editable": states.contains(pyatspi.STATE_EDITABLE),
                    "read_only": states.contains(pyatspi.STATE_READ_ONLY)})

    events = Events(deadline)
    # The value change last: once it is heard, the program sends the
    # events asked for before it too.
    pyatspi.Registry.registerEventListener(events, "object:state-changed:focused", "object:state-changed:showing",
                                           "focus:", "object:property-change:accessible-value")
    turn_left = deadline.wait_for(lambda: first(
        n for n in descendants(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Turn left"),
        "button named Turn left")
    press(turn_left)
    events.wait("value change of the readout",
                lambda kind, name, _: kind.startswith("object:property-change:accessible-value") and name == "Angle")
    report(listening=True, value=angle.queryValue().currentValue)

    # Qt tells of a new focus by a state change and then a focus event.
    events.wait("focus on Render", lambda kind, name, _: kind.startswith("focus:") and name == "Render")
    report(active=True)
    # Left is handled after the render, so its value change ends what the
    # render may have made heard.
    during = events.wait("value change of the readout after Left",
                         lambda kind, name, _: kind.startswith("object:property-change:accessible-value")
                         and name == "Angle")
    focus = [("focus " if kind.startswith("focus:") else "focused " if detail else "unfocused ") + name
             for kind, name, detail in during
             if kind == "object:state-changed:focused" or kind.startswith("focus:")]
    report(focus_during_render=focus, value=angle.queryValue().currentValue)


if __name__ == "__main__":
    sys.exit(run_client(steps))
