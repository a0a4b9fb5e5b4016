"""Glyphbox from the build folder: its window "Glyphbox" at its design size; choosing an
entry by mouse and keyboard and pressing Copy puts the entry's reference on the clipboard."""
import os

from xhelper import Session, check

with Session() as s:
    s.start("glyphbox")
    win = s.wait_window("Glyphbox")
    x, y, w, h = s.geometry(win)
    check((w, h) == (4020 // 15, 3600 // 15), "window is %dx%d, not 268x240" % (w, h))
    s.activate(win)

    # Copy before any choice takes the box's first text.
    s.click_twips(win, 2760 + 600, 3120 + 187)
    got = s.clipboard()
    check(got == "&lt;", "Copy before a choice gave %r" % got)

    # The first row of the list, then three rows down: "Copyright".
    s.click_twips(win, 120 + 600, 120 + 120)
    s.key("Down", "Down", "Down", win=win)
    s.click_twips(win, 2760 + 600, 3120 + 187)
    got = s.clipboard()
    check(got == "&copy;", "clipboard holds %r, not &copy;" % got)

    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot)
print("2 passed, 0 failed")
