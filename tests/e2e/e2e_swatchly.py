"""Swatchly's Copy & Exit in a real X session: the code is on the clipboard after the
window has gone, served by the program until another program takes the clipboard over,
and the program then ends by itself."""
import os
import subprocess
import time

from xhelper import Session, check

# Places from the picker's layout (twips): the red slider and Copy & Exit.
SLIDER3 = (840, 120, 1575, 375)
COMMAND2 = (2640, 2040, 1815, 375)


def centre(place):
    left, top, width, height = place
    return left + width // 2, top + height // 2


def wait_exit(proc, timeout):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


with Session() as s:
    app = s.start("swatchly")
    win = s.wait_window("Swatchly")
    x, y, w, h = s.geometry(win)
    check((w, h) == (306, 170), "picker window is %dx%d, not 306x170" % (w, h))
    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot, win)

    # The pointer over the red slider gives it the focus; two arrow keys step it to "66".
    sx, sy = centre(SLIDER3)
    s.run("xdotool", "mousemove", "--window", win, str(sx // 15), str(sy // 15))
    time.sleep(0.3)
    s.key("Right", "Right")

    s.click_twips(win, *centre(COMMAND2))
    check(s.window_gone("Swatchly"), "the picker window is still shown after Copy & Exit")
    check(s.clipboard().strip() == "#660000",
          "clipboard after Copy & Exit: %r" % s.clipboard())
    time.sleep(0.5)
    check(app.poll() is None, "with no clipboard manager the program must keep serving "
                              "the clipboard, but it ended (%s)" % app.poll())
    # Asked again: still served.
    check(s.clipboard().strip() == "#660000", "clipboard no longer served")

    # Another program takes the clipboard: Swatchly is done.
    s.set_clipboard("from another program")
    rc = wait_exit(app, 10)
    check(rc is not None, "the program did not end after another program took the clipboard")
    check(rc == 0, "the program ended with status %s" % rc)
    check(s.clipboard().strip() == "from another program", "the other program's text is lost")

print("1 passed, 0 failed")
