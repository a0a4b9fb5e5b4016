"""Many undo levels and tags that wrap, in the real window: with "Many Undo Levels" stored
as on, three typed words go with three Ctrl+Z; "Tags Wrap Selection" is switched on from
the Edit menu by its access key, kept in the settings file, and a tag button reached with
F6 and the arrow keys wraps the selection in one undo step."""
import os
import time

from xhelper import Session, check

passed = 0
with Session() as s:
    conf_dir = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom")
    os.makedirs(conf_dir, exist_ok=True)
    conf = os.path.join(conf_dir, "Tagloom.conf")
    with open(conf, "w") as f:
        f.write("[Editing]\nManyUndoLevels=1\n")
    s.start("tagloom")
    main = s.wait_window("Tagloom")
    s.activate(main)

    s.type("one two three")
    got = s.read_document(main)
    check(got == "one two three", "typed %r" % got)
    # Select All left the whole text selected; the caret goes back to the end.
    s.key("ctrl+End")
    for want in ("one two", "one", ""):
        s.key("ctrl+z")
        got = s.read_document(main)
        check(got == want, "after Ctrl+Z: %r, not %r" % (got, want))
    passed += 1
    # Ctrl+Y brings the words back one by one.
    s.key("ctrl+y")
    got = s.read_document(main)
    check(got == "one", "after Ctrl+Y: %r" % got)
    s.key("ctrl+shift+z")
    got = s.read_document(main)
    check(got == "one two", "after Ctrl+Shift+Z: %r" % got)
    passed += 1

    # Tags Wrap Selection from the Edit menu (access key W), remembered at once.
    s.key("alt+e")
    s.key("w")
    deadline = time.time() + 10
    stored = ""
    while time.time() < deadline and "TagsWrapSelection=1" not in stored:
        with open(conf) as f:
            stored = f.read()
        time.sleep(0.2)
    check("TagsWrapSelection=1" in stored, "the switch was not stored: %r" % stored)
    passed += 1

    # Select "two" from the keyboard, reach <b> with F6 and Right, press it with Enter.
    s.activate(main)
    s.key("ctrl+End")
    s.key("ctrl+shift+Left")
    s.key("F6")
    s.key("Right")
    s.key("Return")
    got = s.read_document(main)
    check(got == "one <b>two</b>", "the tag button gave %r" % got)
    s.key("ctrl+End")
    s.key("ctrl+z")
    got = s.read_document(main)
    check(got == "one two", "one Ctrl+Z after the wrap gave %r" % got)
    passed += 1
print("%d passed, 0 failed" % passed)
