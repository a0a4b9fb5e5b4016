"""Advanced Find & Replace used as a user would: Ctrl+Shift+F opens it over the middle of
the editor, Enter finds, Replace All (Alt+A) replaces and one Undo takes it back; the text
is read back through Copy and the clipboard."""
from xhelper import Session, check

with Session() as s:
    s.start("tagloom")
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.type("Abc abc ABC")

    s.key("ctrl+shift+f")
    adv = s.wait_window("Advanced Find & Replace")
    mx, my, mw, mh = s.geometry(main)
    ax, ay, aw, ah = s.geometry(adv)
    dx = abs((ax + aw // 2) - (mx + mw // 2))
    dy = abs((ay + ah // 2) - (my + mh // 2))
    check(dx <= 40 and dy <= 40, "window is %d,%d px off the editor's middle" % (dx, dy))

    s.activate(adv)
    s.type("abc")
    s.key("Return")  # Find Next, from the caret at the end: wraps to the top
    s.key("Return")
    s.activate(main)
    s.key("ctrl+c")
    check(s.clipboard() == "abc", "two Find Next selected %r" % s.clipboard())

    s.activate(adv)
    s.key("Tab")
    s.type("x")
    s.key("alt+a")  # Replace All
    got = s.read_document(main)
    check(got == "x x x", "Replace All gave %r" % got)
    s.key("ctrl+z")
    got = s.read_document(main)
    check(got == "Abc abc ABC", "Undo after Replace All gave %r" % got)

    s.activate(adv)
    s.key("Escape")
    check(s.window_gone("Advanced Find & Replace"), "Esc did not hide the window")
print("1 passed, 0 failed")
