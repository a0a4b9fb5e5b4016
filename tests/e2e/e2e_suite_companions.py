"""The editor's Tools menu as a user goes through it: each of the five companion items starts
its program from the editor's folder, asking for a minimised first window, even when the
editor was started from another working folder, and a second choice starts a second
instance; then what Glyphbox, Stylewright, Snipforge
and Swatchly copy is pasted into the editor with Ctrl+V and read back."""
import os
import time

from xhelper import Session, bin_dir, check

# Tools menu: Font, DurAviri, DidaVevavu, RuzedAzerar, separator, then the companions.
COMPANIONS = [("Swatchly", "swatchly", 4), ("Stylewright", "stylewright", 5),
              ("Leanpage", "leanpage", 6), ("Glyphbox", "glyphbox", 7),
              ("Snipforge", "snipforge", 8)]
CODES = os.path.join(bin_dir(), "codes")


def snippet_code(n):
    """The code of snippet n: every line from the third on, each followed by CR LF."""
    with open(os.path.join(CODES, str(n)), "rb") as f:
        data = f.read().decode("cp1251")
    lines = data.replace("\r\n", "\r").split("\r")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line + "\r\n" for line in lines[2:])


def copy_from(s, win, left, top, width, height):
    """Presses the companion's copy button and waits until the clipboard has changed."""
    marker = "\x01before copy\x01"
    s.set_clipboard(marker)
    s.wait_for(lambda: s.clipboard() == marker, 5, "the clipboard marker")
    s.raise_window(win)
    s.activate(win)
    s.click_twips(win, left + width // 2, top + height // 2)
    return s.wait_for(lambda: (lambda c: c if c != marker else None)(s.clipboard()), 10,
                      "the companion's copy")


def paste_into(s, main):
    s.activate(main)
    s.key("ctrl+End")
    s.key("ctrl+v")


passed = 0
with Session() as s:
    elsewhere = os.path.join(s.tmp, "elsewhere")
    os.makedirs(elsewhere)
    editor = s.start("tagloom", cwd=elsewhere)
    main = s.wait_window("Tagloom")

    started = {}
    try:
        for title, program, downs in COMPANIONS:
            s.activate(main)
            s.key("alt+t", *(["Down"] * downs), "Return")
            win, pid = s.wait_program_window(title, timeout=20)
            started[title] = (win, pid)
            exe = os.path.realpath("/proc/%d/exe" % pid)
            check(exe == os.path.realpath(os.path.join(bin_dir(), program)),
                  "Tools, %s started %s" % (title, exe))
            iconic = s.starts_iconic(win)
            check(iconic is not False, "%s was not started minimised" % title)
        check(editor.poll() is None, "the editor ended while starting its companions")

        # Chosen again, an item starts one more instance beside the first.
        s.activate(main)
        s.key("alt+t", *(["Down"] * 4), "Return")
        first = started["Swatchly"][1]

        def second_picker():
            for win in s.windows("Swatchly", visible=False):
                pid = s.window_pid(win)
                if pid and pid != first:
                    return win, pid
            return None
        win, pid = s.wait_for(second_picker, 20, "a second Swatchly")
        started["Swatchly again"] = (win, pid)
        check(os.path.exists("/proc/%d" % first), "the first Swatchly ended")
        passed += 1

        # Glyphbox: "Copyright" chosen with the keys, Copy, Ctrl+V in the editor.
        glyph, _ = started["Glyphbox"]
        s.raise_window(glyph)
        s.activate(glyph)
        s.click_twips(glyph, 120 + 600, 120 + 120)              # the first row of List1
        s.key("Down", "Down", "Down")
        got = copy_from(s, glyph, 2760, 3120, 1200, 375)        # Command1, Copy
        check(got == "&copy;", "Glyphbox copied %r" % got)
        paste_into(s, main)
        want = "&copy;"
        got = s.read_document(main)
        check(got == want, "after pasting from Glyphbox: %r" % got)

        # Stylewright: font-size ticked, Add style, Copy, pasted after it.
        style, _ = started["Stylewright"]
        s.raise_window(style)
        s.activate(style)
        s.click_twips(style, 120 + 150, 1000 + 127)             # Check2, font-size
        s.click_twips(style, 0 + 727, 3120 + 187)               # Command5, Add style
        rule = "span\r\n{\r\nfont-size: 10pt;\r\n}\r\n\r\n"
        got = copy_from(s, style, 4200, 3120, 1215, 375)        # Command3, Copy
        check(got == rule, "Stylewright copied %r" % got)
        paste_into(s, main)
        want += rule
        got = s.read_document(main)
        check(got == want, "after pasting from Stylewright: %r" % got)

        # Snipforge: the first snippet is selected at start; Copy to clipboard.
        snip, _ = started["Snipforge"]
        code = snippet_code(1)
        got = copy_from(s, snip, 4680, 960, 1575, 375)          # Command1
        check(got == code, "Snipforge copied %r" % got[:80])
        paste_into(s, main)
        want += code
        got = s.read_document(main)
        check(got == want, "after pasting from Snipforge: %r" % got[-120:])

        # Swatchly: Copy Color while the code box reads "black".
        picker, _ = started["Swatchly"]
        got = copy_from(s, picker, 2640, 1560, 1815, 375)       # Command1, Copy Color
        check(got == "black", "Swatchly copied %r" % got)
        paste_into(s, main)
        want += "black"
        got = s.read_document(main)
        check(got == want, "after pasting from Swatchly: %r" % got[-120:])
        passed += 1
    finally:
        # The companions are programs of their own: the editor never ends them.
        for _, pid in started.values():
            try:
                os.kill(pid, 15)
            except OSError:
                pass
print("%d passed, 0 failed" % passed)
