"""A page joined into one line of 300 KB opens in the editor; typing at both ends of the line
and rubbing it out again saves the bytes that were read, and a letter typed at the end of
the line lands there in the saved bytes."""
import os
import time

from xhelper import Session, check

WORDS = ("\xf1\xf2\xf0\xe0\xed\xe8\xf6\xe0 \xf2\xe5\xea\xf1\xf2 <b>\xe3\xee\xf0\xee\xe4</b> "
         "<a href=\"index.html\">\xe8\xf1\xf2\xee\xf0\xe8\xff</a> ").encode("latin-1")

with Session() as s:
    line = b"<html><body><p>" + WORDS * (300000 // len(WORDS)) + b"</p></body></html>"
    page = line + b"\r\n"  # Windows-1251 Cyrillic, as Leanpage writes a joined page
    path = os.path.join(s.tmp, "line.htm")
    with open(path, "wb") as f:
        f.write(page)
    s.start("tagloom", path)
    win = s.wait_window("Tagloom")
    s.activate(win)
    time.sleep(1)
    s.key("ctrl+Home")
    s.type("ab")
    s.key("BackSpace", "BackSpace", "End")
    s.type("cd")
    s.key("BackSpace", "BackSpace")
    s.screenshot(os.path.join(s.tmp, "oneline.png"), win)

    def saved(expected):
        def same():
            with open(path, "rb") as f:
                return f.read() == expected
        return same

    before = os.stat(path).st_mtime_ns
    s.key("ctrl+s")
    s.wait_for(lambda: os.stat(path).st_mtime_ns != before, 15, "the page saved")
    with open(path, "rb") as f:
        got = f.read()
    check(got == page, "the saved page differs from the one read (%d bytes, not %d)"
          % (len(got), len(page)))

    s.key("End")
    s.type("Z")
    s.key("ctrl+s")
    s.wait_for(saved(line + b"Z\r\n"), 15, "the letter at the end of the line saved")
print("1 passed, 0 failed")
