"""The built editor, started with no arguments, shows a window titled "Tagloom"."""
import os
import sys

from xhelper import Session, check

with Session() as s:
    s.start("tagloom")
    win = s.wait_window("Tagloom")
    x, y, w, h = s.geometry(win)
    check(w >= 600 and h >= 450, "main window too small: %dx%d" % (w, h))
    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot)
print("1 passed, 0 failed")
