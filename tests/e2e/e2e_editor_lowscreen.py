"""On a screen lower than 600 pixels the editor shows its message, titled "Tagloom", and
ends as soon as it is closed, without writing any settings."""
import os
import subprocess

from xhelper import Session, check

with Session(width=1024, height=576) as s:
    app = s.start("tagloom")
    box = s.wait_window("Tagloom")
    check(app.poll() is None, "the editor ended before its message was closed")
    s.activate(box)
    s.key("Return")
    try:
        code = app.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "the editor did not end after the message: %r" % (code,))
    store = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom", "Tagloom.conf")
    check(not os.path.exists(store), "settings were written: " + store)
print("1 passed, 0 failed")
