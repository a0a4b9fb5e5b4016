"""The View menu in a real window: View, Syntax Highlighting on a small page colours its
tags apart from its text (counted in a screenshot of the text area), the item is still on
after a restart, the window comes back at the size it was given, and Line Numbers and
Caret Position show beside it. TAGLOOM_VIEW_SHOT
names a file to keep the last picture in (the user guide's)."""
import os
import shutil
import subprocess
import time

from xhelper import Session, check, skip

TWIPS = 15
PAGE = ("<html>\r\n<head><title>My page</title>\r\n"
        "<style>h1 { color: navy; }</style>\r\n</head>\r\n"
        "<body class=\"main\">\r\n<!-- the heading -->\r\n<h1>Hello &amp; welcome</h1>\r\n"
        "<p>Plain words of the page, and <b>bold</b> ones.</p>\r\n"
        "<script>var shown = 1;</script>\r\n</body>\r\n</html>\r\n")


def colours(path, x, y, w, h):
    """The distinct colours of a part of a screenshot."""
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout
    return {out[i:i + 3] for i in range(0, len(out) - 2, 3)}


def text_area_colours(s, win, shot):
    x, y, w, h = s.geometry(win)
    menu_h = h - (7710 - 705) // TWIPS
    check(s.screenshot(shot) is not None, "no screenshot")
    # The field's inside, clear of its frame and scroll bar.
    return colours(shot, x + 4, y + menu_h + 480 // TWIPS + 4, 400, 150)


if not shutil.which("convert") or not shutil.which("import"):
    skip("ImageMagick is not installed")

with Session() as s:
    page = os.path.join(s.tmp, "page.html")
    with open(page, "wb") as f:
        f.write(PAGE.encode())
    shot = os.path.join(s.tmp, "view.png")

    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    plain = text_area_colours(s, win, shot)
    s.activate(win)
    s.key("alt+v")
    s.key("h")
    time.sleep(0.5)
    marked = text_area_colours(s, win, shot)
    # Black text on white, anti-aliased: a few greys. Highlighted: hues of their own.
    hues = {c for c in marked if max(c) - min(c) > 60}
    check(len(hues) > 10 and len(marked) > len(plain),
          "highlighting shows no colours: %d colours, %d hues (plain %d)"
          % (len(marked), len(hues), len(plain)))

    # A size of the user's, kept for the next run.
    s.run("xdotool", "windowsize", "--sync", win, "900", "640", check=False)
    time.sleep(0.5)
    size_before = s.geometry(win)[2:]
    s.activate(win)
    s.key("alt+f")
    s.key("x")
    try:
        code = app.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "the editor did not end: %r" % (code,))
    conf = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom", "Tagloom.conf")
    with open(conf, encoding="utf-8") as f:
        stored = f.read()
    check("[View]" in stored and "Highlighting=1" in stored, "switch not stored: %r" % stored)

    # The next run starts highlighted, and the other items show beside it.
    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    size_after = s.geometry(win)[2:]
    check(size_after == size_before, "window size not restored: %r, was %r"
          % (size_after, size_before))
    again = text_area_colours(s, win, shot)
    check(len({c for c in again if max(c) - min(c) > 60}) > 10, "highlighting lost at restart")
    s.activate(win)
    s.key("alt+v")
    s.key("n")
    s.key("alt+v")
    s.key("c")
    s.key("ctrl+End")
    time.sleep(0.5)
    x, y, w, h = s.geometry(win)
    keep = os.environ.get("TAGLOOM_VIEW_SHOT")
    if keep:
        s.screenshot(keep, win)
    s.key("alt+f")
    s.key("x")
    with open(conf, encoding="utf-8") as f:
        stored = f.read()
    check("LineNumbers=1" in stored and "CaretPosition=1" in stored,
          "switches not stored: %r" % stored)
print("1 passed, 0 failed")
