"""Every program's window carries its own program's icon (_NET_WM_ICON, the pixels of the
shipped PNG of that size), the editor's other windows too; and `--version` prints the
version and ends with status 0 where no display can be had."""
import os
import shutil
import subprocess

from xhelper import Session, bin_dir, check, skip

SOURCE = os.environ.get("TAGLOOM_SOURCE_DIR",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PNG_DIR = os.path.join(SOURCE, "packaging", "icons", "hicolor")
PROGRAMS = [("tagloom", "Tagloom"), ("swatchly", "Swatchly"), ("glyphbox", "Glyphbox"),
            ("stylewright", "Stylewright"), ("snipforge", "Snipforge"), ("leanpage", "Leanpage")]

failures = []


def expect(cond, message):
    if not cond:
        failures.append(message)
        print("FAIL: " + message)


def version_without_display():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for program, _ in PROGRAMS + [("tagloom-quickpreview", "")]:
        r = subprocess.run([os.path.join(bin_dir(), program), "--version"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        out = r.stdout.decode(errors="replace")
        expect(r.returncode == 0, "%s --version ended with %d: %s"
               % (program, r.returncode, r.stderr.decode(errors="replace")))
        expect(out.startswith(program + " ") and "Release date: " in out,
               "%s --version printed %r" % (program, out))
    r = subprocess.run([os.path.join(bin_dir(), "tagloom"), "--no-such-option"], env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    expect(r.returncode == 2 and b"no-such-option" in r.stderr,
           "an unknown option: status %d, %r" % (r.returncode, r.stderr))


def icons_of(s, win):
    """{size: [ARGB values]} of the window's _NET_WM_ICON."""
    out = s.run("xprop", "-id", win, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON", check=False)
    if "=" not in out:
        return {}
    nums = [int(x) for x in out.split("=", 1)[1].replace(",", " ").split()]
    icons, i = {}, 0
    while i + 2 <= len(nums):
        w, h = nums[i], nums[i + 1]
        icons[w] = nums[i + 2:i + 2 + w * h]
        i += 2 + w * h
    return icons


def png_argb(program, size):
    raw = subprocess.run(["convert", os.path.join(PNG_DIR, "%dx%d" % (size, size), "apps",
                                                  program + ".png"), "-depth", "8", "rgba:-"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
            for i in range(0, len(raw), 4)]


def close_to(a, b):
    """Same pixels but for rounding at translucent edges."""
    if len(a) != len(b) or not a:
        return False
    worst = 0
    for x, y in zip(a, b):
        if (x >> 24) == 0 and (y >> 24) == 0:
            continue
        for shift in (0, 8, 16, 24):
            worst = max(worst, abs(((x >> shift) & 255) - ((y >> shift) & 255)))
    return worst <= 8


def check_icon(s, win, program, what):
    icons = icons_of(s, win)
    expect(sorted(icons) == [16, 32, 48, 64, 128, 256],
           "%s: _NET_WM_ICON sizes %s" % (what, sorted(icons)))
    if 32 in icons:
        expect(close_to(icons[32], png_argb(program, 32)),
               "%s: the 32x32 icon is not %s's" % (what, program))


if not shutil.which("xprop") or not shutil.which("convert"):
    skip("xprop or ImageMagick is not installed")
version_without_display()
with Session() as s:
    for program, title in PROGRAMS:
        app = s.start(program)
        win, _ = s.wait_program_window(title, timeout=30)
        check_icon(s, win, program, title)
        if program == "tagloom":
            # Another window of the editor: Find (F3).
            s.activate(s.wait_window("Tagloom"))
            s.key("F3")
            find = s.wait_window("Find", timeout=10)
            check_icon(s, find, program, "Find")
            # The quick preview window belongs to the helper program: the editor's icon.
            s.activate(s.wait_window("Tagloom"))
            s.key("F12")
            preview = s.wait_window("Quick Preview", timeout=60)
            check_icon(s, preview, program, "Quick Preview")
        app.terminate()
        app.wait(10)
check(not failures, "%d icon or version checks failed" % len(failures))
print("1 passed, 0 failed")
