"""Quick Preview of a saved page shows its relative picture from the document's own
folder (not from the private folder of the preview file), and a picture of a folder
above it stays out; a page without a name finds no relative picture anywhere, neither
beside the preview file nor in the editor's working folder."""
import os
import shutil
import struct
import subprocess
import time
import zlib

from xhelper import Session, check, skip


def png(width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pixels(s, path, win, colour):
    s.screenshot(path, win)
    if not os.path.exists(path):
        return -1
    out = subprocess.run(["convert", path, "-fuzz", "12%", "-fill", "black", "+opaque", colour,
                          "-fill", "white", "-opaque", colour, "-colorspace", "gray",
                          "-format", "%[fx:mean*w*h]", "info:"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    try:
        return int(float(out.decode().strip() or "0"))
    except ValueError:
        return -1


if not shutil.which("convert"):
    skip("ImageMagick is not installed")

with Session() as s:
    site = os.path.join(s.tmp, "site")
    os.makedirs(site)
    with open(os.path.join(site, "red.png"), "wb") as f:
        f.write(png(200, 100, (255, 0, 0)))
    with open(os.path.join(s.tmp, "blue.png"), "wb") as f:
        f.write(png(200, 100, (0, 0, 255)))
    page = os.path.join(site, "page.html")
    with open(page, "wb") as f:
        f.write(b'<html><body><img src="red.png"><img src="../blue.png"></body></html>')
    s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("F12", win=None)
    preview = s.wait_window("Quick Preview", timeout=60)
    shot = os.path.join(os.environ.get("TAGLOOM_SHOT_DIR", s.tmp), "quick-preview-folder.png")
    red = 0
    deadline = time.time() + 60
    while time.time() < deadline:
        red = pixels(s, shot, preview, "red")
        if red > 15000:
            break
        time.sleep(0.5)
    check(red > 15000, "the page's own picture is not shown (red pixels: %d)" % red)
    blue = pixels(s, shot, preview, "blue")
    check(blue < 100, "a picture from outside the document's folder is shown (%d)" % blue)

with Session() as s:
    # The same picture name in the private preview folder and the working folder.
    temp = os.path.join(s.tmp, "temp")
    private = os.path.join(temp, "tagloom-%d" % os.geteuid())
    os.makedirs(private, mode=0o700)
    os.chmod(private, 0o700)
    for folder in (private, s.tmp):
        with open(os.path.join(folder, "red.png"), "wb") as f:
            f.write(png(200, 100, (255, 0, 0)))
    s.start("tagloom", env={"TMPDIR": temp})
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.type('<img src="red.png"><div style="background:#0000FF;width:200px;height:100px"></div>')
    s.key("F12")
    preview = s.wait_window("Quick Preview", timeout=60)
    shot = os.path.join(os.environ.get("TAGLOOM_SHOT_DIR", s.tmp), "quick-preview-unnamed.png")
    blue = 0
    deadline = time.time() + 60
    while time.time() < deadline:
        blue = pixels(s, shot, preview, "blue")
        if blue > 15000:
            break
        time.sleep(0.5)
    check(blue > 15000, "the unnamed page is not shown (blue pixels: %d)" % blue)
    red = pixels(s, shot, preview, "red")
    check(red < 100, "an unnamed page's relative picture is shown (%d)" % red)
print("2 passed, 0 failed")
