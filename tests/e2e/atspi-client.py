#!/usr/bin/python3
"""An assistive-technology client of the program, over AT-SPI.

Run as atspi_common.py describes, it finds the program on the accessibility
bus and reports:
    {"buttons": [the push buttons' accessible names]}
    {"readout": the text of the control named "Angle"}
then presses "Turn left" through its accessible action, waits for the
readout to change and reports
    {"readout": the new text}
    {"pressed": true}
"""

import sys

import pyatspi

from atspi_common import application, descendants, first, press, report, run_client


def steps(deadline):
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
    press(turn_left)
    after = deadline.wait_for(lambda: text.getText(0, -1) if text.getText(0, -1) != before else None,
                              "change of the readout")
    report(readout=after)
    report(pressed=True)


if __name__ == "__main__":
    sys.exit(run_client(steps))
