"""Check Page and the squiggles in the real editor, as a user would: `tagloom page.html` on
a page with one missing end tag; F7 lists it in the pane and puts the caret on it;
Tools > Check Page does the same; Enter on the row in the pane puts the caret there again
(each time a letter typed and saved lands right before the unclosed <b>, byte for byte);
Tools > Spelling > Check Spelling as I Type draws a squiggle under a misspelt Russian
word. TAGLOOM_SHOT=<prefix> keeps the shots (<prefix>-pane.png, <prefix>-squiggle.png) and
takes one more of the pane under the Russian interface (<prefix>-ru.png; needs the
built catalogue, target tagloom_translations)."""
import os
import shutil
import subprocess
import time

from xhelper import Session, check, skip, wait_bytes

# Line 6, column 17 is the <b> that is never closed: the page's only problem.
PAGE = ("<!DOCTYPE html>\n<html lang=\"ru\">\n<head><title>Проверка</title></head>\n"
        "<body>\n<p>Мы пьём малако каждый день.</p>\n"
        "<p>Первый абзац <b>жирный</p>\n</body>\n</html>\n").encode("utf-8")


def with_letter(letter):
    """The page's bytes with letter typed right before the unclosed <b>."""
    at = PAGE.index(b"<b>")
    return PAGE[:at] + letter.encode() + PAGE[at:]


def red_pixels(path, x, y, w, h):
    """How many pixels of a part of a screenshot are the squiggle's red."""
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout
    return sum(1 for i in range(0, len(out) - 2, 3)
               if out[i] > 170 and out[i + 1] < 80 and out[i + 2] < 80)


def type_and_save(s, win, page, letter, what):
    """Types letter at the caret, saves, checks the bytes on disk, then takes the letter
    back and saves again, so that the page is as it was for the next step."""
    s.activate(win)
    s.key(letter)
    s.key("ctrl+s")
    got = wait_bytes(page, with_letter(letter))
    check(got == with_letter(letter), "%s: the letter went elsewhere: %r" % (what, got))
    s.key("ctrl+z")
    s.key("ctrl+s")
    got = wait_bytes(page, PAGE)
    check(got == PAGE, "%s: undo and save did not give the page back: %r" % (what, got))


if not shutil.which("convert") or not shutil.which("import"):
    skip("ImageMagick is not installed")

with Session() as s:
    page = os.path.join(s.tmp, "page.html")
    with open(page, "wb") as f:
        f.write(PAGE)
    s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    s.activate(win)

    # F7: the pane opens below the text with the problem; the caret goes to it while the
    # text keeps the focus.
    s.key("F7")
    time.sleep(1.5)
    prefix = os.environ.get("TAGLOOM_SHOT")
    shot = (prefix + "-pane.png") if prefix else os.path.join(s.tmp, "pane.png")
    check(s.screenshot(shot, win) is not None, "no screenshot of the pane")
    type_and_save(s, win, page, "Y", "F7")

    # Tools > Check Page from the menu, from the top of the page.
    s.key("ctrl+Home")
    s.key("alt+t")
    s.key("p")  # Check &Page
    time.sleep(1.5)
    type_and_save(s, win, page, "X", "Tools > Check Page")

    # Away from the problem, then Enter on its row: a click on the list below the row gives
    # the list the focus and leaves the row current. The pane is the window's bottom part.
    s.key("ctrl+Home")
    x, y, w, h = s.geometry(win)
    s.run("xdotool", "mousemove", str(x + w // 2), str(y + h - 12))
    s.run("xdotool", "click", "1")
    time.sleep(0.3)
    s.key("Return")
    time.sleep(0.3)
    type_and_save(s, win, page, "Z", "Enter on the row")

    # Squiggles as you type: the misspelt "малако" on line 5 gets one.
    s.activate(win)
    s.key("alt+t")
    s.key("s")       # the &Spelling submenu
    s.key("Return")  # Check Spelling as I Type
    time.sleep(1.0)
    shot = (prefix + "-squiggle.png") if prefix else os.path.join(s.tmp, "squiggle.png")
    check(s.screenshot(shot, win) is not None, "no screenshot of the squiggle")
    x, y, w, h = s.geometry(win)
    # The text's first lines, in the shot's own coordinates (the shot is the window).
    reds = red_pixels(shot, 0, 0, w, h // 3)
    check(reds > 10, "no squiggle under the misspelt word (%d red pixels)" % reds)

if os.environ.get("TAGLOOM_SHOT"):
    # The same page checked under the Russian interface: tidy's messages in Russian.
    with Session() as s:
        for var in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            s.env.pop(var, None)
        s.env["LANG"] = "ru_RU.UTF-8"
        page = os.path.join(s.tmp, "page.html")
        with open(page, "wb") as f:
            f.write(PAGE)
        s.start("tagloom", page)
        win = s.wait_window("Tagloom")
        s.activate(win)
        s.key("F7")
        time.sleep(1.5)
        check(s.screenshot(os.environ["TAGLOOM_SHOT"] + "-ru.png", win) is not None,
              "no screenshot of the Russian pane")
print("1 passed, 0 failed")
