"""The editor on a 2560x1440 screen at QT_SCALE_FACTOR=2, as a user with a high-density
screen sees it: OCR (tesseract) reads the captions of the right-hand tag buttons <meta>,
<ol>, <p> and <table> as they are written, letters close together and drawn at twice
their size. Each button is cut out of a picture of the window, scaled up and made black
on white before it is read, so the check does not hang on anti-aliasing."""
import os
import re
import shutil
import subprocess
import time

from xhelper import Session, check, skip

TWIPS = 15
SCALE = 2
# The buttons read: caption, top in twips (the column's left edge follows the window's
# right edge); each is 735 x 375 twips.
BUTTONS = [("<meta>", 0), ("<ol>", 480), ("<p>", 960), ("<table>", 3840)]
BUTTON_W, BUTTON_H = 735, 375
# The client area's height at the window's smallest size, in device-independent pixels.
MIN_CLIENT_HEIGHT = (7710 - 705) // TWIPS

for tool in ("tesseract", "convert", "import"):
    if not shutil.which(tool):
        skip(tool + " is not installed (Debian: tesseract-ocr, imagemagick)")


def run(*cmd):
    return subprocess.run(list(cmd), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60, check=True).stdout.decode(errors="replace")


def prepare(shot, box, out):
    """One button's inside (its frame cut off), grey, three times larger, thresholded to
    black text on white, with a white margin: what tesseract reads best."""
    x, y, w, h = box
    inset = 3 * SCALE
    run("convert", shot, "-crop", "%dx%d+%d+%d" % (w - 2 * inset, h - 2 * inset, x + inset,
                                                    y + inset),
        "+repage", "-colorspace", "Gray", "-resize", "300%", "-threshold", "60%",
        "-bordercolor", "white", "-border", "30", out)


def ink_height(image):
    """The height in pixels of what is not white in the picture (0 when all white)."""
    trim = run("convert", image, "-trim", "-format", "%h %@", "info:").split()
    # A picture with no ink trims to 1x1 with an offset of -1.
    return 0 if not trim or trim[-1].startswith("1x1") else int(trim[0])


def read(image):
    return run("tesseract", image, "stdout", "--psm", "7", "-c",
               "tessedit_char_whitelist=<>abcdefghijklmnopqrstuvwxyz").strip()


def read_column(s, win, shot):
    """Reads the four buttons from one picture of the window: the problems found."""
    _, _, w, h = s.geometry(win)
    menu_h = h - SCALE * MIN_CLIENT_HEIGHT
    if s.screenshot(shot, win) != shot:
        return ["no picture of the window"]
    problems = []
    # The column stands at the window's right edge: 960 twips in from the outer width.
    column_left = (w // SCALE * TWIPS + 120 - 960) // TWIPS * SCALE
    for caption, top in BUTTONS:
        box = (column_left, menu_h + top // TWIPS * SCALE, BUTTON_W // TWIPS * SCALE,
               BUTTON_H // TWIPS * SCALE)
        name = re.sub(r"\W", "", caption)
        image = os.path.join(s.tmp, "button-%s.png" % name)
        prepare(shot, box, image)
        # Letters of an 8-point face at scale 2 stand at least 12 device pixels (36 in the
        # enlarged picture); a bitmap face left at its small size stands about half that.
        tall = ink_height(image)
        text = read(image)
        print("%-8s read %-10r ink %d px" % (caption, text, tall))
        if text != caption:
            problems.append("%s read as %r" % (caption, text))
        if tall < 36:
            problems.append("%s drawn too small: %d px" % (caption, tall))
    return problems


failures = []
with Session(width=2560, height=1440) as s:
    s.env["QT_SCALE_FACTOR"] = str(SCALE)
    s.env.pop("QT_AUTO_SCREEN_SCALE_FACTOR", None)
    s.env.pop("QT_SCREEN_SCALE_FACTORS", None)
    app = s.start("tagloom")
    win = s.wait_window("Tagloom")
    _, _, w, h = s.geometry(win)
    # Device pixels: twice the design's smallest client area and more.
    check(w >= SCALE * (9960 - 120) // TWIPS, "window not scaled: %d wide" % w)
    check(h > SCALE * MIN_CLIENT_HEIGHT, "window not scaled: %d high" % h)
    shot = os.path.join(s.tmp, "scale2.png")
    # A busy machine may show the window before every button is painted: a few tries,
    # the last one counts.
    deadline = time.time() + 20
    while True:
        time.sleep(1.0)
        failures = read_column(s, win, shot)
        if not failures or time.time() > deadline:
            break
        print("again: " + "; ".join(failures))
    keep = os.environ.get("TAGLOOM_SHOT")
    if keep and os.path.exists(shot):
        shutil.copyfile(shot, keep)
    if app.poll() is not None:
        failures.append("the editor ended")

for f in failures:
    print("FAIL: " + f)
check(not failures, "%d of %d captions not read right" % (len(failures), len(BUTTONS)))
print("1 passed, 0 failed")
