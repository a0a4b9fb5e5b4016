"""The dark look in real windows: View > Dark Look > Always Dark turns the open editor's
text field, line numbers and menu bar dark at once, the choice is stored, a companion
started afterwards (Swatchly) is dark too, the next editor starts dark, and Always Light
brings the light field back."""
import os
import shutil
import subprocess
import time

from xhelper import Session, check, skip

TWIPS = 15
PAGE = ("<html>\r\n<head><title>My page</title></head>\r\n<body>\r\n"
        "<p>Plain words of the page.</p>\r\n</body>\r\n</html>\r\n")


def mean_lightness(s, shot, x, y, w, h):
    """The mean grey (0..1) of a part of the screen."""
    check(s.screenshot(shot) is not None, "no screenshot")
    out = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
    return float(out.decode().strip() or "-1")


def field_lightness(s, win, shot):
    x, y, w, h = s.geometry(win)
    menu_h = h - (7710 - 705) // TWIPS
    return mean_lightness(s, shot, x + 40, y + menu_h + 480 // TWIPS + 4, 300, 120)


def margin_lightness(s, win, shot):
    x, y, w, h = s.geometry(win)
    menu_h = h - (7710 - 705) // TWIPS
    return mean_lightness(s, shot, x + 3, y + menu_h + 480 // TWIPS + 4, 10, 150)


def menu_bar_lightness(s, win, shot):
    x, y, w, h = s.geometry(win)
    return mean_lightness(s, shot, x + 400, y + 2, 150, 14)


def choose(s, win, access):
    s.activate(win)
    s.key("alt+v")
    s.key("k")
    s.key(access)
    time.sleep(0.8)


def quit_editor(s, win, app):
    s.activate(win)
    s.key("alt+f")
    s.key("x")
    try:
        code = app.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "the editor did not end: %r" % (code,))


if not shutil.which("convert") or not shutil.which("import"):
    skip("ImageMagick is not installed")

with Session() as s:
    page = os.path.join(s.tmp, "page.html")
    with open(page, "wb") as f:
        f.write(PAGE.encode())
    shot = os.path.join(s.tmp, "shot.png")
    conf = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom", "Tagloom.conf")

    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    s.activate(win)
    s.key("alt+v")
    s.key("n")  # line numbers
    time.sleep(0.5)
    light_field = field_lightness(s, win, shot)
    check(light_field > 0.8, "the field does not start light: %.2f" % light_field)

    choose(s, win, "a")  # Always D&ark
    dark_field = field_lightness(s, win, shot)
    check(dark_field < 0.3, "Always Dark left the field light: %.2f" % dark_field)
    dark_margin = margin_lightness(s, win, shot)
    check(dark_margin < 0.3, "the line-number margin stayed light: %.2f" % dark_margin)
    dark_bar = menu_bar_lightness(s, win, shot)
    check(dark_bar < 0.4, "the menu bar stayed light: %.2f" % dark_bar)
    quit_editor(s, win, app)
    with open(conf, encoding="utf-8") as f:
        stored = f.read()
    check("[DarkLook]" in stored and "Look=dark" in stored, "choice not stored: %r" % stored)

    # A companion reads the editor's choice when it starts.
    swatchly = s.start("swatchly")
    picker = s.wait_window("Swatchly")
    x, y, w, h = s.geometry(picker)
    time.sleep(0.5)
    picker_light = mean_lightness(s, shot, x, y, w, h)
    check(picker_light < 0.45, "Swatchly is not dark: %.2f" % picker_light)
    swatchly.terminate()
    swatchly.wait(10)

    # The next editor starts dark; Always Light brings today's field back.
    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    time.sleep(0.5)
    again = field_lightness(s, win, shot)
    check(again < 0.3, "the editor did not start dark: %.2f" % again)
    choose(s, win, "l")  # Always &Light
    back = field_lightness(s, win, shot)
    check(abs(back - light_field) < 0.02, "Always Light did not bring the light field back: "
          "%.2f, was %.2f" % (back, light_field))
    quit_editor(s, win, app)
print("1 passed, 0 failed")
