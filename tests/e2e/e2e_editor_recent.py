"""The recent-files list survives a restart in a fresh process: a page opened from the
command line is stored when the editor closes, read back by the next run, and that run
opens it again from the File menu."""
import configparser
import os
import time

from xhelper import Session, check


def stored_menu(s):
    path = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom", "Tagloom.conf")
    if not os.path.exists(path):
        return {}
    cfg = configparser.ConfigParser(interpolation=None)
    cfg.read(path, encoding="utf-8")
    return dict(cfg["Menu"]) if cfg.has_section("Menu") else {}


def close_editor(s, app, win):
    s.activate(win)
    s.key("alt+f")
    s.key("x")
    deadline = time.time() + 15
    while app.poll() is None and time.time() < deadline:
        time.sleep(0.1)
    check(app.poll() == 0, "the editor did not end after File, Exit")


with Session() as s:
    page = os.path.join(s.tmp, "garden page.htm")
    with open(page, "wb") as f:
        f.write(b"<p>garden</p>")

    # First run: the page comes from the command line, the list is stored on close.
    app = s.start("tagloom", page)
    win = s.wait_window("Tagloom")
    close_editor(s, app, win)
    check(stored_menu(s).get("0") == page, "not stored on close: %r" % (stored_menu(s),))

    # Second run, a fresh process without arguments: the first recent item opens the page.
    app = s.start("tagloom")
    win = s.wait_window("Tagloom")
    s.activate(win)
    s.key("alt+f")
    # A menu opened from the keyboard starts on New; Open, Save, Save As, Reopen with
    # Encoding and Save with Encoding come before the first recent item.
    s.key("Down", "Down", "Down", "Down", "Down", "Down", "Return")
    text = s.read_document(win) if hasattr(s, "read_document") else None
    if text is None:
        s.key("ctrl+a")
        s.key("ctrl+c")
        text = s.clipboard()
    check(text == "<p>garden</p>", "the recent item did not open the page: %r" % (text,))
    close_editor(s, app, win)
    check(stored_menu(s).get("0") == page, "the list was lost: %r" % (stored_menu(s),))
print("1 passed, 0 failed")
