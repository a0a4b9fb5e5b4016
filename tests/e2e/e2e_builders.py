"""The tag builders in the built editor: the Font tool opened from the Tools menu by the
keyboard inserts its tag, the table tool inserts a table, and the document read back
through Select All and Copy holds both."""
import os
import subprocess
import time

from xhelper import Session, check

FONT_TAG = '<b><font face="Helvetica,Tahoma,Arial,sans-serif" ></font></b>'
TABLE = ("<table>\r\n<tr>\r\n\r\n<td></td>\r\n<td></td>\r\n\r\n</tr>\r\n"
         "<tr>\r\n\r\n<td></td>\r\n<td></td>\r\n\r\n</tr>\r\n\r\n</table>")


def wait_tool(s, title, timeout=20):
    """A visible tool window; the window system may add the program's name to its title."""
    pattern = "^%s( . Tagloom)?$" % title
    deadline = time.time() + timeout
    while time.time() < deadline:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ids = r.stdout.split()
        if ids:
            time.sleep(0.3)
            return ids[-1].decode()
        time.sleep(0.2)
    check(False, "no window titled %r within %ss" % (title, timeout))


def gone(s, title, timeout=10):
    pattern = "^%s( . Tagloom)?$" % title
    deadline = time.time() + timeout
    while time.time() < deadline:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           env=s.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if not r.stdout.split():
            return True
        time.sleep(0.2)
    return False


def open_tool(s, main, downs, title):
    s.activate(main)
    s.key("alt+t", win=None)
    for _ in range(downs):
        s.key("Down")
    s.key("Return")
    return wait_tool(s, title)


with Session() as s:
    s.start("tagloom")
    main = s.wait_window("Tagloom")

    # Font: the first item of the Tools menu. Tick Bold, then Insert as tags.
    font = open_tool(s, main, 0, "Font Master")
    x, y, w, h = s.geometry(font)
    check((w, h) == (4680 // 15, 2325 // 15), "Font Master is %dx%d, not 312x155" % (w, h))
    s.activate(font)
    s.click_twips(font, 3120 + 150, 120 + 127)        # Check1 "Bold"
    s.click_twips(font, 720 + 607, 1800 + 187)        # Command3 "Insert as tags"
    check(gone(s, "Font Master"), "the Font tool stayed open after Insert as tags")

    # RuzedAzerar: the fourth item. Two rows of two cells.
    table = open_tool(s, main, 3, "RuzedAzerar")
    s.activate(table)
    s.click_twips(table, 1440 + 427, 720 + 142)       # Text1 (rows)
    s.key("ctrl+a")
    s.type("2")
    s.click_twips(table, 1440 + 427, 1080 + 142)      # Text2 (cols)
    s.key("ctrl+a")
    s.type("2")
    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot)
    s.click_twips(table, 2760 + 607, 5040 + 187)      # Command2 "Insert"
    check(gone(s, "RuzedAzerar"), "the table tool stayed open after Insert")

    # Read the document back.
    s.activate(main)
    s.key("ctrl+a")
    s.key("ctrl+c")
    got = s.clipboard()
    want = FONT_TAG + TABLE
    check(got == want, "the document holds %r, not %r" % (got, want))
print("3 passed, 0 failed")
