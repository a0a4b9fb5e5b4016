#!/usr/bin/env python3
"""Pictures of every window of the suite for the user guide, taken from the built programs
under a private Xvfb server (no window manager, so each picture is the window's client
area, menu bar included).

    scripts/screenshots.py [--bin build/bin] [--out docs/screenshots]
    scripts/screenshots.py --russian [--out docs/screenshots/ru]   (LANG=ru_RU.UTF-8)
    scripts/screenshots.py --keys [--out docs/screenshots]          (Keyboard Shortcuts only)
    scripts/screenshots.py --scale 2 [--out docs/screenshots/scale2]
        (the main window and Preferences on a 2560x1440 screen at QT_SCALE_FACTOR=2)
    scripts/screenshots.py --dark [--out docs/screenshots/dark]    (View > Dark Look, Always Dark)

Needs Xvfb, xdotool, xclip and ImageMagick (import, convert)."""
import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import xhelper  # noqa: E402
from xhelper import Session  # noqa: E402

TWIPS = 15
MIN_CLIENT_HEIGHT = (7710 - 705) // TWIPS

SAMPLE_PAGE = (
    "<html>\r\n<head>\r\n<title>Our garden club</title>\r\n"
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">\r\n"
    "</head>\r\n<body bgcolor=\"#FFFFCC\" text=\"#003300\">\r\n"
    "<h1>Our garden club</h1>\r\n"
    "<p>We meet every <b>Saturday</b> at ten in the old greenhouse.</p>\r\n"
    "<p>Наш сад открыт для всех.</p>\r\n"
    "<ul>\r\n<li>Seed swap &ndash; March</li>\r\n<li>Rose show &ndash; June</li>\r\n</ul>\r\n"
    "<table border=\"1\" cellpadding=\"4\">\r\n<tr>\r\n<td>Tomatoes</td>\r\n"
    "<td>&nbsp;12 kinds</td>\r\n</tr>\r\n</table>\r\n"
    "<p><i>Contact:</i> <a href=\"mailto:club@example.org\">club@example.org</a></p>\r\n"
    "</body>\r\n</html>\r\n")


class Shooter:
    def __init__(self, session, out):
        self.s = session
        self.out = out
        self.taken = []

    def shot(self, name, win):
        """Saves the window's picture as <name>.png, with the window raised first."""
        self.s.raise_window(win)
        time.sleep(0.4)
        path = os.path.join(self.out, name + ".png")
        tmp = path + ".tmp.png"
        subprocess.run(["import", "-window", win, tmp], env=self.s.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        self._shrink(tmp, path)
        self.taken.append(path)
        print("%-28s %6d bytes" % (name + ".png", os.path.getsize(path)))

    def shot_area(self, name, x, y, w, h):
        path = os.path.join(self.out, name + ".png")
        tmp = path + ".tmp.png"
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                        "+repage", tmp], env=self.s.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        self._shrink(tmp, path)
        self.taken.append(path)
        print("%-28s %6d bytes" % (name + ".png", os.path.getsize(path)))

    @staticmethod
    def _shrink(src, dst):
        # A palette of 256 colours keeps the pictures small; window pictures have few.
        subprocess.run(["convert", src, "-strip", "-colors", "256", "PNG8:" + dst], check=True,
                       timeout=60)
        os.remove(src)


def russian_titles():
    """English caption -> Russian, from the programs' catalogues (access-key marks kept)."""
    import glob
    import xml.etree.ElementTree as ET
    titles = {}
    for ts in sorted(glob.glob(os.path.join(ROOT, "translations", "*_ru.ts"))):
        for m in ET.parse(ts).iter("message"):
            if m.findtext("translation"):
                titles.setdefault(m.findtext("source"), m.findtext("translation"))
    return titles


class RussianSession:
    """The session as the Russian interface shows it: windows are found by their Russian
    titles (compared as UTF-8), and the menu bar's access keys are the Russian ones."""
    MENU_KEYS = {"alt+t": "alt+Cyrillic_es", "alt+v": "alt+Cyrillic_i"}
    VIEW_KEYS = {"h": "Cyrillic_pe", "n": "Cyrillic_en", "c": "Cyrillic_ka"}

    def __init__(self, session):
        self._s = session
        self._titles = russian_titles()
        self._in_view = False

    def __getattr__(self, name):
        return getattr(self._s, name)

    def title(self, english):
        return self._titles.get(english, english)

    def wait_window(self, title, timeout=30):
        shown = self.title(title)
        if shown.isascii():
            return self._s.wait_window(shown, timeout=timeout)
        return find_named(self._s, shown, timeout)

    def window_gone(self, title, timeout=10):
        shown = self.title(title)
        if shown.isascii():
            return self._s.window_gone(shown, timeout=timeout)
        deadline = time.time() + timeout
        while time.time() < deadline:
            names = [self._s.run("xdotool", "getwindowname", w, check=False).strip()
                     for w in self._s.run("xdotool", "search", "--onlyvisible", "--name", ".",
                                          check=False).split()]
            if shown not in names:
                return True
            time.sleep(0.2)
        return False

    def key(self, *keys):
        out = []
        for k in keys:
            if self._in_view and k in self.VIEW_KEYS:
                out.append(self.VIEW_KEYS[k])
                self._in_view = False
                continue
            self._in_view = k == "alt+v"
            out.append(self.MENU_KEYS.get(k, k))
        # A Cyrillic key remaps the keyboard for a moment: one key at a time.
        for k in out:
            self._s.key(k)
            time.sleep(0.15 if k.startswith(("alt+Cyrillic", "Cyrillic")) else 0)


def wait_tool(s, title, timeout=20):
    return s.wait_window(title, timeout=timeout)


def open_tools_item(s, main, downs):
    s.activate(main)
    s.key("alt+t", *(["Down"] * downs), "Return")


def coloured_pixels(s, win):
    """How many pixels of the window are not white (the preview has rendered)."""
    out = subprocess.run(
        ["sh", "-c", "import -window %s png:- | convert png:- -fuzz 5%% -fill black +opaque white "
         "-fill white -opaque white -negate -colorspace gray -format '%%[fx:mean*w*h]' info:" % win],
        env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout
    try:
        return int(float(out.decode().strip() or "0"))
    except ValueError:
        return 0


def editor_windows(sh, s):
    page = os.path.join(s.tmp, "garden.htm")
    with open(page, "wb") as f:
        f.write(SAMPLE_PAGE.encode("cp1251"))
    s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    x, y, w, h = s.geometry(main)
    menu_h = h - MIN_CLIENT_HEIGHT
    s.activate(main)

    # About (F1): the splash window, which has no title; found by its size.
    s.key("F1")
    time.sleep(0.8)
    sw, shh = s.size[0], s.size[1]
    sh.shot_area("tagloom-about", sw // 3, shh // 3, 4680 // TWIPS, 2355 // TWIPS)
    s.run("xdotool", "mousemove", str(sw // 3 + 6), str(shh // 3 + 6), "click", "1")
    time.sleep(0.3)

    # Preferences (Ctrl+P), moved clear of the main window.
    s.activate(main)
    s.key("ctrl+p")
    prefs = s.wait_window("Preferences")
    sh.shot("tagloom-preferences", prefs)
    s.activate(prefs)
    s.key("Escape")
    s.window_gone("Preferences")

    # Find with a search text, after one Find.
    s.activate(main)
    s.key("F3")
    find = s.wait_window("Find")
    s.activate(find)
    s.type("garden")
    s.key("Return")
    sh.shot("tagloom-find", find)
    s.activate(find)
    s.key("Escape")
    s.window_gone("Find")

    s.activate(main)
    s.key("ctrl+F3")
    replace = s.wait_window("Find & Replace")
    s.activate(replace)
    s.type("Saturday")
    s.key("Tab")
    s.type("Sunday")
    sh.shot("tagloom-find-replace", replace)
    s.click_twips(replace, 3720 + 600, 1080 + 180)   # Close

    # Builders from the Tools menu.
    open_tools_item(s, main, 0)
    font = wait_tool(s, "Font Master")
    s.activate(font)
    s.click_twips(font, 3120 + 150, 120 + 127)       # Bold
    s.click_twips(font, 1320 + 487, 720 + 187)       # colour
    s.type("#006600")
    s.click_twips(font, 3120 + 727, 1080 + 187)      # size
    s.type("12")
    sh.shot("tagloom-font-tool", font)
    s.click_twips(font, 2040 + 727, 1800 + 187)      # Insert as CSS...
    prompt = wait_tool(s, "Please enter a CSS object")
    sh.shot("tagloom-css-prompt", prompt)
    s.activate(prompt)
    s.key("Return")
    s.window_gone("Please enter a CSS object")
    s.activate(main)
    s.key("ctrl+z")

    open_tools_item(s, main, 1)
    image = wait_tool(s, "Add Image Tool")
    sh.shot("tagloom-image-tool", image)
    s.activate(image)
    s.key("Escape")
    s.window_gone("Add Image Tool")

    open_tools_item(s, main, 2)
    meta = wait_tool(s, "DidaVevavu Tool")
    s.activate(meta)
    s.click_twips(meta, 1080 + 727, 480 + 142)       # Text1
    s.key("shift+Tab", "Down")                       # Combo1: "name"
    s.click_twips(meta, 1080 + 727, 480 + 142)
    s.type("keywords")
    s.click_twips(meta, 1080 + 727, 1560 + 142)      # Text3
    s.type("garden, roses")
    sh.shot("tagloom-meta-tool", meta)
    s.activate(meta)
    s.key("Escape")
    s.window_gone("DidaVevavu Tool")

    open_tools_item(s, main, 3)
    table = wait_tool(s, "RuzedAzerar")
    s.activate(table)
    s.click_twips(table, 120 + 100, 2040 + 247)      # Border
    s.click_twips(table, 120 + 100, 4440 + 127)      # &nbsp;
    sh.shot("tagloom-table-tool", table)
    s.activate(table)
    s.key("Escape")
    s.window_gone("RuzedAzerar")

    # Quick Preview (F12), once the page is drawn.
    s.activate(main)
    s.key("F12")
    preview = s.wait_window("Quick Preview", timeout=60)
    try:
        s.wait_for(lambda: coloured_pixels(s, preview) > 2000, 60, "the preview to render")
    except AssertionError as e:
        print("NOTE: " + str(e))
    time.sleep(1)
    sh.shot("tagloom-quick-preview", preview)

    # The main window last, its page as the preview has just shown it.
    s.activate(main)
    s.key("ctrl+Home")
    sh.shot("tagloom-main", main)

    # The View menu's highlighting, line numbers and caret position, after the designed look.
    for access in ("h", "n", "c"):
        s.key("alt+v")
        s.key(access)
    time.sleep(0.5)
    sh.shot("tagloom-view", main)


def keys_window(sh, s):
    """Edit, Keyboard Shortcuts, with one command chosen in the list."""
    s.start("tagloom")
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("alt+e", "k")
    keys = s.wait_window("Keyboard Shortcuts")
    s.activate(keys)
    s.type("find")
    s.key("Tab", "Down")
    time.sleep(0.3)
    sh.shot("tagloom-keyboard-shortcuts", keys)
    s.key("Escape")


def scaled_windows(sh, s, scale):
    """The main window with the sample page, and Preferences, at a screen scale."""
    page = os.path.join(s.tmp, "garden.htm")
    with open(page, "wb") as f:
        f.write(SAMPLE_PAGE.encode("cp1251"))
    s.env["QT_SCALE_FACTOR"] = str(scale)
    s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    s.activate(main)
    time.sleep(1.0)
    sh.shot("tagloom-main", main)
    s.key("ctrl+p")
    prefs = s.wait_window("Preferences")
    time.sleep(0.5)
    sh.shot("tagloom-preferences", prefs)
    s.activate(prefs)
    s.key("Escape")


def companion_windows(sh, s):
    s.start("swatchly")
    picker = s.wait_window("Swatchly")
    s.raise_window(picker)
    # Red to "99", green to "CC" through the keys of the slider under the pointer.
    for top, steps in ((120, 3), (600, 4)):
        s.run("xdotool", "mousemove", "--window", picker, str((840 + 787) // TWIPS),
              str((top + 187) // TWIPS))
        time.sleep(0.2)
        s.key(*(["Right"] * steps))
    sh.shot("swatchly", picker)
    s.click_twips(picker, 240 + 907, 2040 + 187)     # Wizard
    wizard = s.wait_window("Color Wizard")
    s.activate(wizard)
    s.click_twips(wizard, 1080 + 1207, 2640 + 142)   # page title
    s.type("Our garden club")
    sh.shot("swatchly-wizard", wizard)

    s.start("glyphbox")
    glyph = s.wait_window("Glyphbox")
    s.raise_window(glyph)
    s.activate(glyph)
    s.click_twips(glyph, 120 + 600, 120 + 120)
    s.key("Down", "Down", "Down")
    sh.shot("glyphbox", glyph)

    s.start("stylewright")
    style = s.wait_window("Stylewright")
    s.raise_window(style)
    s.activate(style)
    s.click_twips(style, 120 + 150, 480 + 187)       # font-family
    s.click_twips(style, 120 + 150, 1000 + 127)      # font-size
    s.click_twips(style, 120 + 150, 1440 + 127)      # color
    s.click_twips(style, 0 + 727, 3120 + 187)        # Add style
    sh.shot("stylewright", style)

    s.start("snipforge")
    snip = s.wait_window("Snipforge")
    sh.shot("snipforge", snip)

    s.start("leanpage")
    lean = s.wait_window("Leanpage")
    sh.shot("leanpage", lean)


def choose_dark_look(s):
    """Stores View > Dark Look > Always Dark in the session's settings, as the editor does;
    the companions read the same choice."""
    folder = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Tagloom.conf"), "w", encoding="utf-8") as f:
        f.write("[DarkLook]\nLook=dark\n")


def find_named(s, title, timeout=20):
    """A visible window titled title, compared as UTF-8 (xdotool's own name search goes
    through the C library's locale and cannot match Cyrillic without a generated one)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for w in s.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split():
            if s.run("xdotool", "getwindowname", w, check=False).strip() == title:
                time.sleep(0.4)
                return w
        time.sleep(0.3)
    raise AssertionError("no window titled %r within %ss" % (title, timeout))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--russian", action="store_true",
                    help="every window with the Russian interface (default out: docs/screenshots/ru)")
    ap.add_argument("--dark", action="store_true",
                    help="every window in the dark look (default out: docs/screenshots/dark)")
    ap.add_argument("--bin", default=os.environ.get("TAGLOOM_BIN_DIR",
                                                    os.path.join(ROOT, "build", "bin")))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    ap.add_argument("--keys", action="store_true",
                    help="only the Keyboard Shortcuts window")
    ap.add_argument("--scale", type=float, default=0,
                    help="the main window and Preferences at this screen scale on a 2560x1440 "
                         "screen (default out: docs/screenshots/scale<N>)")
    args = ap.parse_args()
    os.environ["TAGLOOM_BIN_DIR"] = os.path.abspath(args.bin)
    if not os.access(os.path.join(args.bin, "tagloom"), os.X_OK):
        sys.exit("no built programs in %s (build first, or pass --bin)" % args.bin)
    if args.scale:
        out = args.out if args.out != os.path.join(ROOT, "docs", "screenshots") else \
            os.path.join(ROOT, "docs", "screenshots", "scale%g" % args.scale)
        os.makedirs(out, exist_ok=True)
        with Session(width=2560, height=1440) as s:
            sh = Shooter(s, out)
            scaled_windows(sh, s, args.scale)
        print("%d pictures in %s" % (len(sh.taken), out))
        return 0
    if args.keys:
        os.makedirs(args.out, exist_ok=True)
        with Session(width=1024, height=768) as s:
            sh = Shooter(s, args.out)
            keys_window(sh, s)
        print("%d pictures in %s" % (len(sh.taken), args.out))
        return 0
    if args.russian:
        out = args.out if args.out != os.path.join(ROOT, "docs", "screenshots") else \
            os.path.join(ROOT, "docs", "screenshots", "ru")
        os.makedirs(out, exist_ok=True)
        taken = 0
        for windows in (editor_windows, companion_windows):
            with Session(width=1024, height=768) as s:
                for var in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
                    s.env.pop(var, None)
                s.env["LANG"] = "ru_RU.UTF-8"
                ru = RussianSession(s)
                sh = Shooter(ru, out)
                windows(sh, ru)
                taken += len(sh.taken)
        print("%d pictures in %s" % (taken, out))
        return 0
    if args.dark and args.out == os.path.join(ROOT, "docs", "screenshots"):
        args.out = os.path.join(ROOT, "docs", "screenshots", "dark")
    os.makedirs(args.out, exist_ok=True)
    with Session(width=1024, height=768) as s:
        if args.dark:
            choose_dark_look(s)
        sh = Shooter(s, args.out)
        editor_windows(sh, s)
    with Session(width=1024, height=768) as s:
        if args.dark:
            choose_dark_look(s)
        sh2 = Shooter(s, args.out)
        companion_windows(sh2, s)
    with Session(width=1024, height=768) as s:
        sh3 = Shooter(s, args.out)
        keys_window(sh3, s)
    print("%d pictures in %s" % (len(sh.taken) + len(sh2.taken) + len(sh3.taken), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
