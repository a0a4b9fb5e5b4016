"""Several files on the editor's command line open in tabs of one window; a page named in
Windows-1251 bytes opens from the command line; with "Use One Window" on, a second start
hands its file to the running editor and ends."""
import os
import time

from xhelper import Session, check

with Session() as s:
    tmp = s.tmp.encode()
    pages = {b"one.htm": b"<p>one</p>\r\n",
             b"\xcf\xf0\xe8\xe2\xe5\xf2.htm": b"<p>\xcc\xe8\xf0</p>\r\n",  # Windows-1251 name and text
             b"three.htm": b"<p>three</p>\r\n"}
    for name, data in pages.items():
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(data)
    # The switch, as the View menu stores it.
    conf = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "Tagloom.conf"), "w") as f:
        f.write("[Documents]\nUseOneWindow=1\n")

    # What the user selected elsewhere stays the desktop's primary selection: opening the
    # files (and colouring their text) selects nothing.
    import subprocess
    own = "the user's own selection"
    sel = subprocess.Popen(["xclip", "-i", "-selection", "primary"], env=s.env,
                           stdin=subprocess.PIPE)
    sel.communicate(own.encode())
    s.wait_for(lambda: s.clipboard("primary") == own, 5, "the primary selection set")

    app = s.start("tagloom", "one.htm", os.fsdecode(b"\xcf\xf0\xe8\xe2\xe5\xf2.htm"))
    win = s.wait_window("Tagloom")
    time.sleep(1.0)
    check(s.clipboard("primary") == own,
          "the primary selection became %r" % (s.clipboard("primary")[:40],))
    wins = [w for w in s.windows("Tagloom") if s.window_pid(w)]
    check(len(wins) == 1, "%d editor windows, not 1" % len(wins))
    check(s.window_pid(wins[0]) == app.pid, "the window is not the first editor's")
    first = s.read_document(win)
    check(first == "<p>one</p>\r\n", "the first tab shows %r" % (first,))
    s.key("ctrl+Next")
    second = s.read_document(win)
    check(second == "<p>\u041c\u0438\u0440</p>\r\n", "Ctrl+PgDown shows %r" % (second,))

    # A second start gives its file to the running editor and ends at once.
    started = time.time()
    other = s.start("tagloom", "three.htm")
    try:
        other.wait(timeout=5)
    except Exception:
        pass
    took = time.time() - started
    check(other.poll() == 0, "the second start did not end with 0: %r" % (other.poll(),))
    print("the second start ended after %.2f s" % took)
    s.wait_for(lambda: s.read_document(win) == "<p>three</p>\r\n", 10,
               "the handed file shown in a third tab")
    wins = [w for w in s.windows("Tagloom") if s.window_pid(w)]
    check(len(wins) == 1, "%d editor windows after the second start" % len(wins))
    s.key("ctrl+Next")
    check(s.read_document(win) == "<p>one</p>\r\n", "three tabs, in order")
    s.screenshot(os.path.join(s.tmp, "tabs.png"), win)
print("1 passed, 0 failed")
