"""Find (F3) and Find & Replace (Ctrl+F3) on a Russian page, driven through their fields
and access keys as a keyboard user would: letter case is ignored for Cyrillic too, Replace
changes only the selected hit, Replace All the rest, and the saved file holds exactly the
result in Windows-1251."""
import os
import time

from xhelper import Session, check, wait_bytes

PAGE = "Кот и кот и КОТ\r\n"


def selection(s, main):
    """The selected text of the main window, through Ctrl+C."""
    marker = "\x01nothing selected\x01"
    s.set_clipboard(marker)
    s.wait_for(lambda: s.clipboard() == marker, 5, "the clipboard marker")
    s.activate(main)
    s.key("ctrl+c")
    deadline = time.time() + 5
    got = marker
    while time.time() < deadline and got == marker:
        got = s.clipboard()
        time.sleep(0.1)
    return got


passed = 0
with Session() as s:
    path = os.path.join(s.tmp, "cats.htm")
    with open(path, "wb") as f:
        f.write(PAGE.encode("cp1251"))
    s.start("tagloom", path)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("ctrl+End")

    # Find: typed in lower case, Enter finds from the top whatever the caret.
    s.key("F3")
    find = s.wait_window("Find")
    s.activate(find)
    s.enter_text("кот")
    s.key("Return")
    check(selection(s, main) == "Кот", "Find selected %r" % selection(s, main))
    # Find Next by its access key (Alt+N), twice.
    for want in ("кот", "КОТ"):
        s.activate(find)
        s.key("alt+n")
        got = selection(s, main)
        check(got == want, "Find Next selected %r, not %r" % (got, want))
    s.activate(find)
    s.key("Escape")
    check(s.window_gone("Find"), "Esc did not hide Find")
    passed += 1

    # Find & Replace: Find Next (Alt+F) and Replace (Alt+R) change the first "и" only.
    s.activate(main)
    s.key("ctrl+F3")
    replace = s.wait_window("Find & Replace")
    s.activate(replace)
    s.enter_text("И")
    s.key("Tab")
    s.type("&")
    s.key("alt+f")
    check(selection(s, main) == "и", "Find Next in Find & Replace selected %r" % selection(s, main))
    s.activate(replace)
    s.key("alt+r")
    got = s.read_document(main)
    check(got == "Кот & кот и КОТ\r\n", "Replace gave %r" % got)

    # New texts in both fields, then Replace All (Alt+A): every "кот", any case.
    s.activate(replace)
    s.click_twips(replace, 1320 + 1807, 210 + 142)   # txtFindWhat
    s.key("ctrl+a")
    s.enter_text("КоТ")
    s.click_twips(replace, 1320 + 1807, 600 + 142)   # txtReplace
    s.key("ctrl+a")
    s.enter_text("пёс")
    s.key("alt+a")
    got = s.read_document(main)
    check(got == "пёс & пёс и пёс\r\n", "Replace All gave %r" % got)

    s.activate(main)
    s.key("ctrl+s")
    # The text ends in CR LF already, so the save adds no second break.
    want = "пёс & пёс и пёс\r\n".encode("cp1251")
    data = wait_bytes(path, want)
    check(data == want, "saved %r, not %r" % (data, want))

    # One Undo gives back the text from before Replace All.
    s.activate(main)
    s.key("ctrl+z")
    got = s.read_document(main)
    check(got == "Кот & кот и КОТ\r\n", "Undo after Replace All gave %r" % got)
    passed += 1
print("%d passed, 0 failed" % passed)
