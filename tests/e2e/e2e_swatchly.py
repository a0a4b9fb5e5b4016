"""Swatchly's Copy & Exit in a real X session: the code is on the clipboard after the
window has gone. Without a clipboard manager the program serves it until another program
takes the clipboard over, then ends by itself; with a manager running the program ends at
once and the manager keeps the code."""
import os
import subprocess
import time

from xhelper import Session, bin_dir, check

# Places from the picker's layout (twips): the red slider and Copy & Exit.
SLIDER3 = (840, 120, 1575, 375)
COMMAND2 = (2640, 2040, 1815, 375)


def centre(place):
    left, top, width, height = place
    return left + width // 2, top + height // 2


def fake_manager():
    """The stand-in clipboard manager built beside the tests, or None."""
    path = os.environ.get("SWATCHLY_FAKE_CLIPBOARD_MANAGER") or os.path.join(
        bin_dir(), "..", "tests", "swatchly", "swatchly_fake_clipboard_manager")
    return path if os.access(path, os.X_OK) else None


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

passed = 1

manager = fake_manager()
if not manager:
    print("NOTE: no stand-in clipboard manager built; the manager case is not checked")
else:
    with Session() as s:
        keeper = s.start(manager)
        check(keeper.stdout.readline().strip() == b"ready", "the clipboard manager did not start")
        app = s.start("swatchly")
        win = s.wait_window("Swatchly")
        s.click_twips(win, *centre(COMMAND2))
        rc = wait_exit(app, 10)
        check(rc == 0, "with a clipboard manager running the program must end at once (%s)" % rc)
        check(keeper.stdout.readline().strip() == b"saved black",
              "the manager was not handed the code")
        check(s.clipboard().strip() == "black",
              "clipboard after Copy & Exit with a manager: %r" % s.clipboard())
    passed += 1

print("%d passed, 0 failed" % passed)
