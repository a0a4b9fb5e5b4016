"""A Russian page in Windows-1251 as a new user meets it: named on the command line, edited
with the tag buttons and Undo, saved with Ctrl+S, then recoded to KOI8-R and back through
the Other menu; every save is compared byte for byte with what the file must hold. With
TAGLOOM_CODEPAGE=koi8-r the same page is read and written in KOI8-R."""
import os
import time

from xhelper import Session, check, wait_bytes

TWIPS = 15
MIN_CLIENT_HEIGHT = (7710 - 705) // TWIPS  # the main window's client area at its minimum

PAGE = "<p>Привет, мир!</p>\r\n<p>Ёлка и ЯБЛОКО</p>\r\n"


def koi8(text):
    # The shipped tables recode the 64 letters А..я; Ё and ё stay as they are, so they
    # keep their Windows-1251 bytes.
    out = bytearray()
    for ch in text:
        if ch in "Ёё":
            out += ch.encode("cp1251")
        else:
            out += ch.encode("koi8_r")
    return bytes(out)


passed = 0
with Session() as s:
    path = os.path.join(s.tmp, "страница.htm")
    original = PAGE.encode("cp1251")
    with open(path, "wb") as f:
        f.write(original)

    s.start("tagloom", path)
    main = s.wait_window("Tagloom")
    x, y, w, h = s.geometry(main)
    menu_h = h - MIN_CLIENT_HEIGHT
    check(0 < menu_h < 60, "unexpected main window height %d" % h)
    s.activate(main)

    got = s.read_document(main)
    check(got == PAGE, "the Windows-1251 file was read as %r" % got)

    # Caret to the end, then <b> and <i> by mouse; Undo takes back only the last one.
    s.key("ctrl+End")
    s.click_twips(main, 600 + 247, 187, client_top_pixels=menu_h)    # cmdB
    s.click_twips(main, 6720 + 247, 187, client_top_pixels=menu_h)   # cmdI
    got = s.read_document(main)
    check(got == PAGE + "<b></b><i></i>", "after <b> and <i>: %r" % got)
    s.key("ctrl+End")
    s.key("ctrl+z")
    s.key("ctrl+s")
    want = original + b"<b></b>\r\n"
    data = wait_bytes(path, want)
    check(data == want, "saved file holds %r, not %r" % (data, want))
    passed += 1

    # Other, Convert Charset, "Windows-1251 --> KOI-8R" by keys, then Save.
    text = PAGE + "<b></b>"
    s.activate(main)
    s.key("alt+o")
    s.key("Down", "Right", "Return")
    want = koi8(text) + b"\r\n"
    s.wait_for(lambda: s.read_document(main) != text, 15, "the conversion to KOI8-R")
    s.key("ctrl+s")
    data = wait_bytes(path, want)
    check(data == want, "after Windows-1251 --> KOI-8R the file holds %r, not %r" % (data, want))

    # "KOI8-R --> Windows-1251", the second item of the submenu, gives the page back.
    s.activate(main)
    s.key("alt+o")
    s.key("Down", "Right", "Down", "Return")
    s.wait_for(lambda: s.read_document(main) == text, 15, "the conversion back to Windows-1251")
    s.key("ctrl+s")
    want = original + b"<b></b>\r\n"
    data = wait_bytes(path, want)
    check(data == want, "after KOI8-R --> Windows-1251 the file holds %r, not %r" % (data, want))

    # One Undo takes back the last conversion only.
    s.activate(main)
    s.key("ctrl+z")
    got = s.read_document(main)
    check(got.encode("cp1251", errors="replace") == koi8(text),
          "Undo after the conversion back gave %r" % got)
    passed += 1

# With TAGLOOM_CODEPAGE=koi8-r the same page is read from and written in KOI8-R.
with Session() as s:
    path = os.path.join(s.tmp, "koi.htm")
    with open(path, "wb") as f:
        f.write(PAGE.encode("koi8_r"))
    s.start("tagloom", path, env={"TAGLOOM_CODEPAGE": "koi8-r"})
    main = s.wait_window("Tagloom")
    got = s.read_document(main)
    check(got == PAGE, "the KOI8-R file was read as %r" % got)
    s.activate(main)
    s.key("ctrl+End")
    s.type("<hr>")
    s.key("ctrl+s")
    want = (PAGE + "<hr>\r\n").encode("koi8_r")
    data = wait_bytes(path, want)
    check(data == want, "saved in KOI8-R as %r, not %r" % (data, want))
    passed += 1
print("%d passed, 0 failed" % passed)
