"""The files the package installs pass the desktop's own checkers: every menu entry passes
desktop-file-validate without a word and has one main category and keywords, the AppStream
metadata validates, every manual page formats without a warning and is compressed the
Debian way (gzip -9n: no name, no time stamp), each icon PNG has its folder's size, and an
install into a private prefix has the layout the programs look for."""
import gzip
import os
import shutil
import struct
import subprocess
import sys

SOURCE = os.environ["TAGLOOM_SOURCE_DIR"]
OUT = os.environ["TAGLOOM_PACKAGING_OUT"]
PROGRAMS = ["tagloom", "swatchly", "glyphbox", "stylewright", "snipforge", "leanpage"]
MAIN_CATEGORIES = {"AudioVideo", "Audio", "Video", "Development", "Education", "Game", "Graphics",
                   "Network", "Office", "Science", "Settings", "System", "Utility"}
failures = []


def expect(cond, message):
    if not cond:
        failures.append(message)
        print("FAIL: " + message)


def run(*cmd):
    r = subprocess.run(list(cmd), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    return r.returncode, r.stdout.decode(errors="replace")


for tool in ("desktop-file-validate", "appstreamcli", "man"):
    if not shutil.which(tool):
        print("SKIPPED: %s is not installed" % tool)
        sys.exit(77)

for p in PROGRAMS:
    entry = os.path.join(SOURCE, "packaging", "desktop", p + ".desktop")
    code, out = run("desktop-file-validate", entry)
    expect(code == 0 and out.strip() == "", "%s.desktop: %s" % (p, out.strip()))
    keys = dict(line.split("=", 1) for line in open(entry, encoding="utf-8")
                if "=" in line and not line.startswith("#"))
    mains = [c for c in keys.get("Categories", "").split(";") if c in MAIN_CATEGORIES]
    expect(len(mains) == 1, "%s.desktop: main categories %s" % (p, mains))
    expect(keys.get("Keywords", "").strip(), "%s.desktop has no Keywords" % p)
    for key in ("Name[ru]", "GenericName[ru]", "Comment[ru]", "Keywords[ru]"):
        expect(keys.get(key, "").strip(), "%s.desktop has no %s" % (p, key))

    page = os.path.join(OUT, "man", p + ".1.gz")
    with open(page, "rb") as f:
        head = f.read(10)
    magic, method, flags, mtime = struct.unpack("<HBBI", head[:8])
    expect(magic == 0x8B1F and flags & 0x08 == 0 and mtime == 0,
           "%s.1.gz keeps a name or time stamp (flags %d, mtime %d)" % (p, flags, mtime))
    expect(head[8] == 2, "%s.1.gz is not compressed with -9" % p)
    text = gzip.decompress(open(page, "rb").read())
    env = dict(os.environ, MANROFFSEQ="", MANWIDTH="80", LC_ALL="C.UTF-8")
    r = subprocess.run(["man", "--warnings", "-l", "-"], input=text, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
    expect(r.returncode == 0 and not r.stderr.strip(),
           "%s.1: %s" % (p, r.stderr.decode(errors="replace").strip()))

    for size in (16, 32, 48, 64, 128, 256):
        png = os.path.join(SOURCE, "packaging", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                           p + ".png")
        with open(png, "rb") as f:
            data = f.read(24)
        w, h = struct.unpack(">II", data[16:24])
        expect(data[:8] == b"\x89PNG\r\n\x1a\n" and (w, h) == (size, size),
               "%s is %dx%d" % (png, w, h))

metainfo = [f for f in os.listdir(OUT) if f.endswith(".metainfo.xml")]
expect(len(metainfo) == 1, "metainfo files: %s" % metainfo)
for f in metainfo:
    code, out = run("appstreamcli", "validate", "--no-net", "--pedantic", os.path.join(OUT, f))
    expect(code == 0, "%s: %s" % (f, out.strip()))
    import xml.etree.ElementTree as ET
    root = ET.parse(os.path.join(OUT, f)).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    expect(root.findtext("project_license") == "GPL-3.0-or-later",
           "%s: project_license is %r" % (f, root.findtext("project_license")))
    expect(any(e.get(lang) == "ru" for e in root.findall("summary")), "%s: no Russian summary" % f)
    expect(any(e.get(lang) == "ru" for e in root.iter("p")), "%s: no Russian description" % f)
    dates = [r.get("date") for r in root.iter("release")]
    expect(dates and all(d and d >= "2026-01-01" for d in dates),
           "%s: release dates %s are not this release's" % (f, dates))

# The suite's licence: GPL-3.0-or-later (QScintilla, which the editor links, is GPL-3.0).
licence = open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8").read()
expect("GNU GENERAL PUBLIC LICENSE" in licence and "Version 3, 29 June 2007" in licence,
       "LICENSE is not the GPL version 3")

changelog = os.path.join(OUT, "changelog.gz")
expect(gzip.decompress(open(changelog, "rb").read()).startswith(b"tagloom ("),
       "changelog.gz is not a Debian changelog")
copyright_text = open(os.path.join(OUT, "copyright"), encoding="utf-8").read()
expect(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
       "copyright is not in the machine-readable format")
expect("localhost" not in copyright_text, "copyright names a localhost address")
expect("\nLicense: GPL-3.0+\n" in copyright_text and "/usr/share/common-licenses/GPL-3" in copyright_text,
       "copyright does not give the licence as GPL-3.0+")

# The editor's manual page tells today's behaviour: encodings, the recovery folder, keys.
manual = gzip.decompress(open(os.path.join(OUT, "man", "tagloom.1.gz"), "rb").read()).decode()
for word in ("uchardet", "Reopen with Encoding", "tagloom/recovery", "Ctrl+Shift+F", "F12"):
    expect(word in manual, "tagloom.1 does not mention %s" % word)

# An install into a private prefix has the FHS layout, and the installed editor runs.
build = os.environ.get("TAGLOOM_BUILD_DIR")
if build:
    import tempfile
    with tempfile.TemporaryDirectory(prefix="tagloom-install-") as prefix:
        code, out = run(os.environ.get("CMAKE_COMMAND", "cmake"), "--install", build, "--prefix", prefix)
        expect(code == 0, "cmake --install: " + out[-500:])
        # The programs, the catalogue of each, and their data.
        for rel in ["bin/" + p for p in PROGRAMS] + [
                "share/tagloom/translations/%s_ru.qm" % p for p in PROGRAMS + ["common"]] + [
                "libexec/tagloom/tagloom-quickpreview", "share/tagloom/charsets/koiwin",
                "share/tagloom/codes/1",
                "share/man/man1/tagloom.1.gz",
                "share/icons/hicolor/48x48/apps/snipforge.png", "share/doc/tagloom/copyright",
                "share/doc/tagloom/guide.html", "share/doc/tagloom/screenshots/tagloom-main.png",
                "share/doc/tagloom/screenshots/scale2/tagloom-main.png",
                "share/applications/tagloom.desktop"]:
            expect(os.path.isfile(os.path.join(prefix, rel)), "not installed: " + rel)
        expect(not os.path.exists(os.path.join(prefix, "lib", "tagloom")), "lib/tagloom is still installed")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        r = subprocess.run([os.path.join(prefix, "bin", "tagloom"), "--version"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        expect(r.returncode == 0 and r.stdout.startswith(b"tagloom "),
               "installed tagloom --version: %d %r" % (r.returncode, r.stdout + r.stderr))

if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("1 passed, 0 failed")
