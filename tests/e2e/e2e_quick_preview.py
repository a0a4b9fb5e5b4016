"""Quick Preview of a page with a red heading shows the rendered page; F12 after an edit
shows the edit, pressed in the editor and pressed in the preview window (which runs in a
helper program of its own)."""
import os
import shutil
import subprocess
import time

from xhelper import Session, check, skip


def red_pixels(s, path, win):
    s.screenshot(path, win)
    if not os.path.exists(path):
        return -1
    # Pure red pixels of the rendered heading.
    out = subprocess.run(["convert", path, "-fuzz", "12%", "-fill", "black", "+opaque", "red",
                          "-fill", "white", "-opaque", "red", "-colorspace", "gray",
                          "-format", "%[fx:mean*w*h]", "info:"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    try:
        return int(float(out.decode().strip() or "0"))
    except ValueError:
        return -1


def wait_red(s, path, win, above):
    """Red pixels in the window once they exceed `above` (or the last count after 60 s)."""
    count = 0
    deadline = time.time() + 60
    while time.time() < deadline:
        count = red_pixels(s, path, win)
        if count > above:
            break
        time.sleep(0.5)
    return count


if not shutil.which("convert"):
    skip("ImageMagick is not installed")

with Session() as s:
    page = os.path.join(s.tmp, "page.html")
    with open(page, "wb") as f:
        f.write(b'<html><body><h1 style="color:#FF0000;font-size:40px">Red heading</h1>'
                b'</body></html>')
    s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("F12", win=None)
    preview = s.wait_window("Quick Preview", timeout=60)
    shots = os.environ.get("TAGLOOM_SHOT_DIR", s.tmp)
    first = wait_red(s, os.path.join(shots, "quick-preview-1.png"), preview, 200)
    check(first > 200, "the red heading is not shown (red pixels: %d)" % first)

    # Add a second red heading at the end of the text, then F12 again.
    s.activate(main)
    s.key("ctrl+End")
    s.type('<h1 style="color:#FF0000;font-size:40px">Second red heading, much longer</h1>')
    s.key("F12")
    second = wait_red(s, os.path.join(shots, "quick-preview-2.png"), preview, first * 1.5)
    check(second > first * 1.5, "the edit is not shown after F12 (%d then %d)" % (first, second))

    # Another heading, then F12 inside the preview window: the helper asks the editor to
    # rewrite the file, and shows it again.
    s.activate(main)
    s.key("ctrl+End")
    s.type('<h1 style="color:#FF0000;font-size:40px">Third red heading, longer still</h1>')
    s.activate(preview)
    s.key("F12")
    third = wait_red(s, os.path.join(shots, "quick-preview-3.png"), preview, second * 1.3)
    check(third > second * 1.3,
          "F12 in the preview window does not show the edit (%d then %d)" % (second, third))
print("1 passed, 0 failed")
