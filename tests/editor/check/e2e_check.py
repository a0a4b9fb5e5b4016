"""Check Page and the squiggles in a real window, as a user would: a page with one missing
end tag; Tools > Check Page lists it with its line and puts the caret there; Enter on the
row in the pane puts the caret there again; Tools > Spelling > Check Spelling as I Type
draws a squiggle under a misspelt Russian word. TAGLOOM_SHOT=<prefix> keeps the shots
(<prefix>-pane.png, <prefix>-squiggle.png)."""
import os
import shutil
import subprocess
import time

from xhelper import Session, check, skip

PAGE = ("<!DOCTYPE html>\n<html lang=\"ru\">\n<head><title>Проверка</title></head>\n"
        "<body>\n<p>Мы пьём малако каждый день.</p>\n"
        "<p>Первый абзац <b>жирный</p>\n</body>\n</html>\n")


def red_pixels(path, x, y, w, h):
    """How many pixels of a part of a screenshot are the squiggle's red."""
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout
    return sum(1 for i in range(0, len(out) - 2, 3)
               if out[i] > 170 and out[i + 1] < 80 and out[i + 2] < 80)


if not shutil.which("convert") or not shutil.which("import"):
    skip("ImageMagick is not installed")

with Session() as s:
    page = os.path.join(s.tmp, "page.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(PAGE)
    spot_file = os.path.join(s.tmp, "spot.txt")
    s.start("checkharness", page, env={"TAGLOOM_HARNESS_OUT": spot_file})
    main = s.wait_window("Check Harness - 1:1")
    s.activate(main)

    s.key("alt+t")
    s.key("p")  # Check &Page
    # The caret goes to the first problem: the <b> on line 6, column 17.
    main = s.wait_window("Check Harness - 6:17")
    s.wait_for(lambda: os.path.exists(spot_file), 10, "the check's report")
    problems, sx, sy = (int(v) for v in open(spot_file).read().split())
    check(problems == 1, "Check Page listed %d problems, not 1" % problems)
    prefix = os.environ.get("TAGLOOM_SHOT")
    shot = (prefix + "-pane.png") if prefix else os.path.join(s.tmp, "pane.png")
    check(s.screenshot(shot, main) is not None, "no screenshot of the pane")

    # Away from the problem, then Enter on its row in the pane.
    s.key("ctrl+Home")
    main = s.wait_window("Check Harness - 1:1")
    s.run("xdotool", "mousemove", str(sx), str(sy))
    s.run("xdotool", "click", "1")  # the list takes the focus; its row stays current
    time.sleep(0.3)
    s.key("Return")
    main = s.wait_window("Check Harness - 6:17")

    # Squiggles as you type: the misspelt "малако" on line 5 gets one.
    s.activate(main)
    s.key("alt+t")
    s.key("s")       # the &Spelling submenu
    s.key("Return")  # Check Spelling as I Type
    time.sleep(1.0)
    shot = (prefix + "-squiggle.png") if prefix else os.path.join(s.tmp, "squiggle.png")
    check(s.screenshot(shot) is not None, "no screenshot of the squiggle")
    x, y, w, h = s.geometry(main)
    reds = red_pixels(shot, x, y, w, h // 2)
    check(reds > 10, "no squiggle under the misspelt word (%d red pixels)" % reds)
print("1 passed, 0 failed")
