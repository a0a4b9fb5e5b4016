"""The builders past their simplest use: the Font tool's stylesheet block through its object
prompt (colour, size and italic typed and ticked, the object typed into the prompt, Enter
for OK); the table tool opened by the <table> button over a selection, with attributes and
&nbsp; ticked, replaces that selection, and one Undo brings the selection's text back;
the table tool's Swatchly button starts the colour picker."""
import os
import subprocess
import time

from xhelper import Session, bin_dir, check

TWIPS = 15
MIN_CLIENT_HEIGHT = (7710 - 705) // TWIPS

STYLE = ('<style>\r\np {\r\nfont-family:"Helvetica,Tahoma,Arial,sans-serif";\r\n'
         'font-size:12pt;\r\ncolor:#FF0000;\r\nfont-style:italic;\r\n}\r\n</style>')
TABLE = ('<table border="1" bgcolor="green">\r\n'
         '<tr>\r\n\r\n<td>&nbsp;</td>\r\n<td>&nbsp;</td>\r\n\r\n</tr>\r\n\r\n</table>')


def wait_tool(s, title, timeout=20):
    # The window system may add the program's name to a dialog's title.
    deadline = time.time() + timeout
    while time.time() < deadline:
        for name in (title, title + " — Tagloom", title + " - Tagloom"):
            ids = s.windows(name)
            if ids:
                time.sleep(0.3)
                return ids[-1]
        time.sleep(0.1)
    check(False, "no window titled %r within %ss" % (title, timeout))


def gone(s, title, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not any(s.windows(n) for n in (title, title + " — Tagloom", title + " - Tagloom")):
            return True
        time.sleep(0.1)
    return False


def replace_field(s, win, left, top, width, height, text):
    s.click_twips(win, left + width // 2, top + height // 2)
    s.key("ctrl+a")
    s.type(text)


passed = 0
with Session() as s:
    s.start("tagloom")
    main = s.wait_window("Tagloom")
    x, y, w, h = s.geometry(main)
    menu_h = h - MIN_CLIENT_HEIGHT
    s.activate(main)

    # Font tool from the Tools menu (its first item), then "Insert as CSS...".
    s.key("alt+t", "Return")
    font = wait_tool(s, "Font Master")
    s.activate(font)
    replace_field(s, font, 1320, 720, 975, 375, "#FF0000")      # Text2, colour
    replace_field(s, font, 3120, 1080, 1455, 375, "12")         # Text4, size
    s.click_twips(font, 3120 + 150, 360 + 127)                  # Check2, Italic
    s.click_twips(font, 2040 + 727, 1800 + 187)                 # Command1, Insert as CSS...
    prompt = wait_tool(s, "Please enter a CSS object")
    px, py, pw, ph = s.geometry(prompt)
    check((px, py) == (1830 // TWIPS, 1680 // TWIPS),
          "the object prompt stands at %d,%d, not at its stored place 122,112" % (px, py))
    s.activate(prompt)
    s.raise_window(prompt)
    replace_field(s, prompt, 3000, 240, 1095, 315, "p")         # txtObject
    s.key("Return")                                             # OK is the default
    check(gone(s, "Please enter a CSS object"), "the object prompt stayed up after OK")
    check(gone(s, "Font Master"), "the Font tool stayed open after the prompt's OK")
    got = s.read_document(main)
    check(got == STYLE, "the document holds %r, not %r" % (got, STYLE))
    passed += 1

    # Select everything, then the <table> button of the right-hand column.
    s.activate(main)
    s.key("ctrl+a")
    column_left = (w * TWIPS + 120) - 960           # outer width less 960 twips
    s.click_twips(main, column_left + 367, 3840 + 187, client_top_pixels=menu_h)  # cmdTABLE
    table = wait_tool(s, "RuzedAzerar")
    s.activate(table)
    replace_field(s, table, 1440, 720, 855, 285, "1")           # Text1, rows
    replace_field(s, table, 1440, 1080, 855, 285, "2")          # Text2, cols
    s.click_twips(table, 120 + 100, 2040 + 247)                 # chkBorder
    replace_field(s, table, 1440, 2160, 855, 285, "1")          # txtBorder
    s.click_twips(table, 120 + 100, 3960 + 127)                 # chkBGColor
    s.click_twips(table, 120 + 100, 4440 + 127)                 # chkNbsp
    s.click_twips(table, 1440, 2160 + 142)                      # back into txtBorder
    s.key("Return")                                             # Insert is the default
    check(gone(s, "RuzedAzerar"), "the table tool stayed open after Insert")
    got = s.read_document(main)
    check(got == TABLE, "the document holds %r, not %r" % (got, TABLE))
    s.activate(main)
    s.key("ctrl+z")
    got = s.read_document(main)
    check(got == STYLE, "Undo after the table gave %r" % got)
    passed += 1

    # The table tool's Swatchly button starts the colour picker from the editor's folder.
    s.activate(main)
    s.key("alt+t", "Down", "Down", "Down", "Return")            # RuzedAzerar
    table = wait_tool(s, "RuzedAzerar")
    s.activate(table)
    s.click_twips(table, 1440 + 607, 5040 + 187)                # Command3, Swatchly
    picker, pid = s.wait_program_window("Swatchly", timeout=20)
    exe = os.path.realpath("/proc/%d/exe" % pid)
    check(exe == os.path.realpath(os.path.join(bin_dir(), "swatchly")),
          "the Swatchly window belongs to %s" % exe)
    check(s.windows("RuzedAzerar"), "the table tool closed when it started Swatchly")
    os.kill(pid, 15)
    passed += 1
print("%d passed, 0 failed" % passed)
