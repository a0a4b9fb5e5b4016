"""Several files on the editor's command line open one editor each, in processes of their
own; a page named in Windows-1251 bytes opens from the command line."""
import os
import time

from xhelper import Session, check

with Session() as s:
    tmp = s.tmp.encode()
    pages = {b"one.htm": b"<p>one</p>\r\n",
             b"\xcf\xf0\xe8\xe2\xe5\xf2.htm": b"<p>\xcc\xe8\xf0</p>\r\n"}  # Windows-1251 name and text
    for name, data in pages.items():
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(data)
    app = s.start("tagloom", "one.htm", os.fsdecode(b"\xcf\xf0\xe8\xe2\xe5\xf2.htm"))
    wins = []
    deadline = time.time() + 30
    while time.time() < deadline and len(wins) < 2:
        wins = [w for w in s.windows("Tagloom") if s.window_pid(w)]
        time.sleep(0.2)
    check(len(wins) == 2, "%d editor windows, not 2" % len(wins))
    pids = {s.window_pid(w) for w in wins}
    check(len(pids) == 2 and app.pid in pids, "the windows belong to processes %s" % pids)
    texts = sorted(s.read_document(w) for w in wins)
    check(texts == ["<p>one</p>\r\n", "<p>\u041c\u0438\u0440</p>\r\n"],
          "the editors show %r" % (texts,))
    for pid in pids:
        if pid != app.pid:
            os.kill(pid, 15)
print("1 passed, 0 failed")
