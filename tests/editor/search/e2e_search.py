"""The editor's Find and Find & Replace windows used as a user would: Enter, Find Next, Esc,
Replace All; the selection is read back through Copy and the clipboard."""
import os

from xhelper import Session, check

with Session() as s:
    s.start("tagloom")
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.type("Abc abc ABC")

    s.key("F3")
    find = s.wait_window("Find")
    x, y, w, h = s.geometry(find)
    check((w, h) == (3975 // 15, 1320 // 15), "Find window is %dx%d" % (w, h))
    s.type("abc")
    s.key("Return")  # Find, from the top
    s.key("ctrl+c")  # lands in the main window, which the search activated
    check(s.clipboard() == "Abc", "Find selected %r" % s.clipboard())

    s.click_twips(find, 1440 + 500, 840 + 180)  # Find Next
    s.key("ctrl+c")
    check(s.clipboard() == "abc", "first Find Next selected %r" % s.clipboard())
    s.click_twips(find, 1440 + 500, 840 + 180)
    s.key("ctrl+c")
    check(s.clipboard() == "ABC", "second Find Next selected %r" % s.clipboard())

    shots = os.environ.get("TAGLOOM_SHOT_DIR")
    if shots:
        s.screenshot(os.path.join(shots, "search-find.png"))

    s.activate(find)
    s.key("Escape")
    check(s.window_gone("Find"), "Esc did not hide the Find window")

    s.activate(main)
    s.key("ctrl+F3")
    replace = s.wait_window("Find & Replace")
    x, y, w, h = s.geometry(replace)
    check((w, h) == (5040 // 15, 1500 // 15), "Find & Replace window is %dx%d" % (w, h))
    s.activate(replace)
    s.type("ABC")
    s.key("Tab")
    s.type("x")
    s.key("Return")  # presses nothing
    s.click_twips(replace, 2520 + 600, 1080 + 180)  # Replace All
    if shots:
        s.run("xdotool", "windowmove", replace, "250", "300")
        s.screenshot(os.path.join(shots, "search-replace.png"))
    s.activate(main)
    s.key("ctrl+a")
    s.key("ctrl+c")
    check(s.clipboard() == "x x x", "Replace All gave %r" % s.clipboard())

    s.click_twips(replace, 3720 + 600, 1080 + 180)  # Close hides
    check(s.window_gone("Find & Replace"), "Close did not hide Find & Replace")
print("1 passed, 0 failed")
