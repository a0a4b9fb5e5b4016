"""Snipforge from the build folder: its window lists the shipped snippets, Copy puts the
selected snippet's code on the clipboard, and ":::" shows the picture over the code box."""
import os
import subprocess
import time

from xhelper import Session, bin_dir, check

TITLE = "Snipforge"
CODES = os.path.join(bin_dir(), "codes")


def code_of(n):
    """The code text of snippet n: every line from the third on, each followed by CR LF."""
    with open(os.path.join(CODES, str(n)), "rb") as f:
        data = f.read().decode("cp1251")
    lines = data.replace("\r\n", "\r").split("\r")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line + "\r\n" for line in lines[2:])


def pixel(s, win, x, y):
    out = subprocess.run(["import", "-window", win, "-depth", "8", "-crop", "1x1+%d+%d" % (x, y), "txt:-"],
                         env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=30).stdout.decode(errors="replace")
    # "0,0: (91,74,47)  #5B4A2F  srgb(91,74,47)"
    return out.split("#")[-1].split()[0][:6].upper() if "#" in out else ""


check(os.path.exists(os.path.join(CODES, "1")), "no snippet library at " + CODES)
with Session() as s:
    s.start("snipforge")
    win = s.wait_window(TITLE)
    x, y, w, h = s.geometry(win)
    check(abs(w - 6330 // 15) <= 2 and abs(h - 4725 // 15) <= 2,
          "window is %dx%d, not the 422x315 of its layout" % (w, h))

    # The first entry is selected at start: Copy takes its code.
    s.set_clipboard("nothing yet")
    s.click_twips(win, 4680 + 1575 // 2, 960 + 375 // 2)
    got = s.clipboard()
    check(got == code_of(1), "clipboard after Copy: %r, expected %r" % (got[:80], code_of(1)[:80]))

    # Two entries down with the keys, then Copy again.
    s.click_twips(win, 600, 200)          # the first title in the list
    s.key("Down", "Down")
    s.click_twips(win, 4680 + 1575 // 2, 960 + 375 // 2)
    got = s.clipboard()
    check(got == code_of(3), "clipboard after Copy of entry 3: %r" % got[:80])

    # A double-click on ":::" shows the picture over the code box; another hides it.
    px, py = 3600 // 15 + 1, 1440 // 15 + 1
    before = pixel(s, win, px, py)
    s.run("xdotool", "mousemove", "--window", win, str(6120 // 15 + 4), str(4080 // 15 + 4))
    s.run("xdotool", "click", "--repeat", "2", "--delay", "60", "1")
    time.sleep(0.4)
    shown = pixel(s, win, px, py)
    check(shown == "5B4A2F", "picture frame not shown at the code box (%s, before %s)" % (shown, before))
    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot, win)
    s.run("xdotool", "click", "--repeat", "2", "--delay", "60", "1")
    time.sleep(0.4)
    check(pixel(s, win, px, py) == before, "picture still shown after the second double-click")
print("1 passed, 0 failed")
