"""Leanpage from the build folder, driven through its real file dialogs: "Replace source
file" joins a page in place; then, with a space per line, the save dialog (which proposes
the source) takes a new name and the source stays as it was."""
import os
import time

from xhelper import Session, check, wait_bytes

TITLE = "Leanpage"


def choose_in_dialog(s, title, path, replace_proposal=False):
    # The dialog's plain window name is its own title (the full one adds the program's).
    dlg = s.wait_window(title)
    s.activate(dlg)
    if replace_proposal:
        s.key("ctrl+a")
    s.type(path)
    s.key("Return")
    check(s.window_gone(title), "the %s dialog stayed open" % title)


with Session() as s:
    page = os.path.join(s.tmp, "page.htm")
    with open(page, "wb") as f:
        f.write(b"<html>\r\n<body>\r\n<p>a</p>\r\n</body>\r\n</html>\r\n")
    css = os.path.join(s.tmp, "rules.css")
    css_bytes = b"a {\r\n  color: red;\r\n}\r\n"
    with open(css, "wb") as f:
        f.write(css_bytes)
    out = os.path.join(s.tmp, "lean.css")

    s.start("leanpage")
    win = s.wait_window(TITLE)
    x, y, w, h = s.geometry(win)
    check(abs(w - 2475 // 15) <= 2 and abs(h - 1830 // 15) <= 2,
          "window is %dx%d, not the 165x122 of its layout" % (w, h))

    # Replace source file: one dialog, the page joined in place.
    s.click_twips(win, 120 + 100, 600 + 127)            # Check1
    s.click_twips(win, 360 + 1695 // 2, 120 + 375 // 2)  # Optimize
    choose_in_dialog(s, "Open", page)
    got = wait_bytes(page, b"<html><body><p>a</p></body></html>\r\n")
    check(got == b"<html><body><p>a</p></body></html>\r\n", "page after Optimize: %r" % got)
    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot, win)

    # A new file with a space per line: the save dialog proposes the source; a new name
    # replaces the proposal.
    s.click_twips(win, 120 + 100, 600 + 127)            # Check1 off again
    s.click_twips(win, 120 + 100, 960 + 120)            # Check2
    s.click_twips(win, 360 + 1695 // 2, 120 + 375 // 2)
    choose_in_dialog(s, "Open", css)
    choose_in_dialog(s, "Save As", out, replace_proposal=True)
    got = wait_bytes(out, b"a {   color: red; } \r\n")
    check(got == b"a {   color: red; } \r\n", "saved file: %r" % got)
    with open(css, "rb") as f:
        check(f.read() == css_bytes, "the source changed although a new file was chosen")
    check(s.wait_window(TITLE) == win, "the window is gone")
print("1 passed, 0 failed")
