"""Stylewright from the build folder: its window "Stylewright" at its design size; ticking
font-family, pressing Add style and then Copy puts the rule on the clipboard; Exit ends it."""
import os

from xhelper import Session, check

with Session() as s:
    app = s.start("stylewright")
    win = s.wait_window("Stylewright")
    x, y, w, h = s.geometry(win)
    check((w, h) == (6720 // 15, 3600 // 15), "window is %dx%d, not 448x240" % (w, h))
    s.activate(win)

    s.click_twips(win, 120 + 150, 480 + 187)          # Check1 "font-family"
    s.click_twips(win, 0 + 727, 3120 + 187)           # Command5 "Add style"
    s.click_twips(win, 4200 + 607, 3120 + 187)        # Command3 "Copy"
    want = "span\r\n{\r\nfont-family: Helvetica,Arial,sans-serif;\r\n}\r\n\r\n"
    got = s.clipboard()
    check(got == want, "clipboard holds %r, not %r" % (got, want))

    # A second rule follows the first.
    s.click_twips(win, 0 + 727, 3120 + 187)
    s.click_twips(win, 4200 + 607, 3120 + 187)
    got = s.clipboard()
    check(got == want * 2, "after two rules the clipboard holds %r" % got)

    shot = os.environ.get("TAGLOOM_SHOT")
    if shot:
        s.screenshot(shot)

    # Exit ends the program at once, asking nothing.
    s.click_twips(win, 5520 + 547, 3120 + 187)        # Command2 "Exit"
    try:
        code = app.wait(10)
    except Exception:
        code = None
    check(code == 0, "Exit did not end the program (exit code %r)" % code)
print("3 passed, 0 failed")
