"""A whole site in the real window: Find in Files for a word on three pages, F8 opens the
first hit in a tab at its line and column (a letter typed there and saved lands on that
line), and the results pane is seen. TAGLOOM_SHOT=<prefix> then also opens the folder pane,
goes to the next hit and keeps a shot of the window (<prefix>-results.png) for the guide."""
import os
import time

from xhelper import Session, check

with Session() as s:
    site = os.path.join(s.tmp, "site")
    os.makedirs(site)
    pages = {
        "a.html": b"<p>one</p>\r\n<p>two</p>\r\n<p>the needle is here</p>\r\n",
        "b.html": b"<p>needle first</p>\r\n",
        "c.html": b"<p>x</p>\r\n<p>y</p>\r\n<p>z</p>\r\n<p>and a needle</p>\r\n",
        "style.css": b"body { color: #333; }\r\n",
    }
    for name, data in pages.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    # The editor starts on another page of the site, whose folder Find in Files searches.
    app = s.start("tagloom", os.path.join(site, "style.css"))
    win = s.wait_window("Tagloom")
    s.activate(win)
    s.key("ctrl+shift+h")
    find = s.wait_window("Find in Files")
    s.type("needle")
    s.key("Return")
    time.sleep(1.5)
    shot = os.path.join(s.tmp, "site-results.png")
    s.screenshot(shot)
    # F8 opens the first hit: a.html, line 3, column 8.
    s.key("F8")
    time.sleep(1.0)
    s.activate(win)
    s.key("Z")
    s.key("ctrl+s")
    deadline = time.time() + 10
    data = b""
    while time.time() < deadline:
        with open(os.path.join(site, "a.html"), "rb") as f:
            data = f.read()
        if data != pages["a.html"]:
            break
        time.sleep(0.2)
    got = data.split(b"\r\n")
    check(len(got) >= 3 and b"Z" in got[2] and b"Z" not in got[0] + got[1],
          "the letter typed at the hit went to %r" % (data,))
    check(b"Zneedle" in got[2] or b"Z is here" in got[2],
          "the caret was not at the hit: %r" % (got[2],))
    check(s.read_document(win) == data.decode(), "F8 did not open a.html")
    # The page of the start is still open in its own tab.
    s.key("ctrl+Next")
    check(s.read_document(win) == pages["style.css"].decode(), "the first tab is gone")

    prefix = os.environ.get("TAGLOOM_SHOT")
    if prefix:
        # The window a little larger, View > Folder Pane (the menu's last item), F8 to the
        # next hit, and the main window above Find in Files for the picture.
        s.run("xdotool", "windowsize", win, "900", "640")
        time.sleep(0.5)
        s.activate(win)
        s.key("alt+v")
        s.key("Up")
        s.key("Return")
        time.sleep(1.0)
        s.key("F8")
        time.sleep(1.0)
        s.raise_window(win)
        time.sleep(0.5)
        check(s.screenshot(prefix + "-results.png", win) is not None, "no shot for the guide")
print("1 passed, 0 failed")
