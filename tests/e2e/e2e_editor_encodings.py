"""Pages in their own encodings in a real window: a UTF-8 page and a KOI8-R page without a
declaration, named on the command line, show their Cyrillic text; Cyrillic pasted into them
is saved in the page's encoding with every other byte as it was; Reopen with Encoding reads
a page again in another encoding and back."""
import os
import time

from xhelper import Session, check, wait_bytes

TEXT = "<p>\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 " \
       "\u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 " \
       "\u0431\u0443\u043b\u043e\u043a, \u0434\u0430 \u0432\u044b\u043f\u0435\u0439 \u0447\u0430\u044e.</p>\r\n"
PASTED = "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"


def edit_and_save(s, path, original, codec):
    """Opens path from the command line, checks its text, pastes Cyrillic at the end and
    saves: the file must be the old bytes, the pasted text and CR LF, all in codec."""
    app = s.start("tagloom", path)
    win = s.wait_window("Tagloom")
    got = s.read_document(win)
    check(got == original.decode(codec), "%s page shows %r" % (codec, got))
    s.activate(win)
    s.key("ctrl+End")
    s.enter_text(PASTED)
    s.key("ctrl+s")
    want = original + PASTED.encode(codec) + b"\r\n"
    data = wait_bytes(path, want)
    check(data == want, "%s page saved as %r, not %r" % (codec, data, want))
    if codec == "utf-8":
        data.decode("utf-8")  # valid UTF-8 throughout
    app.terminate()
    app.wait(10)
    s.window_gone("Tagloom")


with Session() as s:
    passed = 0
    utf8_page = os.path.join(s.tmp, "utf8.htm")
    original = ("<html><head><meta charset=\"utf-8\"></head><body>\r\n" + TEXT).encode("utf-8")
    with open(utf8_page, "wb") as f:
        f.write(original)
    edit_and_save(s, utf8_page, original, "utf-8")
    passed += 1

    koi_page = os.path.join(s.tmp, "koi.htm")
    original = ("<html><body>\r\n" + TEXT).encode("koi8-r")
    with open(koi_page, "wb") as f:
        f.write(original)
    edit_and_save(s, koi_page, original, "koi8-r")
    passed += 1

    # Reopen with Encoding, from the File menu.
    page = os.path.join(s.tmp, "re.htm")
    original = ("<p>" + PASTED + "</p>\r\n").encode("utf-8")
    with open(page, "wb") as f:
        f.write(original)
    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    check(s.read_document(win) == original.decode("utf-8"), "the UTF-8 page before reopening")
    for key, codec in (("w", "cp1251"), ("u", "utf-8")):
        s.activate(win)
        s.key("alt+f")
        s.key("c")
        s.wait_window("Reopen with Encoding")
        s.key(key)  # the first encoding of that letter: Windows-1251, then UTF-8
        s.key("Return")
        s.window_gone("Reopen with Encoding")
        want = original.decode(codec)
        s.wait_for(lambda: s.read_document(win) == want, 15, "the page read as %s" % codec)
    with open(page, "rb") as f:
        check(f.read() == original, "reopening changed the file")
    passed += 1
print("%d passed, 0 failed" % passed)
