"""Unsaved typing survives a killed editor: text typed into a page reaches the recovery
journal once typing pauses; the editor is killed with SIGKILL; started again on the same
file it asks to restore the text, Enter takes the default Yes; killed again at once, the
next start offers it again, and Ctrl+S writes the restored text, compared byte for byte."""
import os
import signal
import time

from xhelper import Session, check, wait_bytes

OLD = "<p>old</p>\r\n"
TYPED_ASCII = "<b>typed</b> "
TYPED_CYRILLIC = "Привет"


def journals(folder):
    try:
        return [n for n in os.listdir(folder)
                if n.endswith(".journal") and os.path.getsize(os.path.join(folder, n)) > 0]
    except OSError:
        return []


with Session() as s:
    path = os.path.join(s.tmp, "страница.htm")
    with open(path, "wb") as f:
        f.write(OLD.encode("cp1251"))
    folder = os.path.join(s.env["XDG_STATE_HOME"], "tagloom", "recovery")

    first = s.start("tagloom", path)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("ctrl+End")
    s.type(TYPED_ASCII)
    s.enter_text(TYPED_CYRILLIC)
    typed = OLD + TYPED_ASCII + TYPED_CYRILLIC
    got = s.read_document(main)
    check(got == typed, "the editor shows %r, not %r" % (got, typed))
    # Written 2 s after typing stops: wait for the file rather than for a fixed time.
    s.wait_for(lambda: journals(folder), 20, "the recovery journal")
    time.sleep(0.5)  # the journal is renamed into place whole; let the writer finish
    os.kill(first.pid, signal.SIGKILL)
    first.wait(10)
    check(open(path, "rb").read() == OLD.encode("cp1251"), "the file changed before any save")

    second = s.start("tagloom", path)
    question = s.wait_window("Tagloom")
    s.activate(question)
    s.key("Return")  # Yes, the default
    main = s.wait_for(lambda: [w for w in s.windows("Tagloom") if w != question], 30,
                      "the main window after the question")[-1]
    got = s.read_document(main)
    check(got == typed, "restored %r, not %r" % (got, typed))
    # Killed again at once, well inside the 2 s before a journal would fall due: the old
    # journal stayed until the restored text's own was written, so the text is offered again.
    os.kill(second.pid, signal.SIGKILL)
    second.wait(10)
    check(journals(folder), "no journal left after the second kill")

    third = s.start("tagloom", path)
    question = s.wait_window("Tagloom")
    s.activate(question)
    s.key("Return")
    main = s.wait_for(lambda: [w for w in s.windows("Tagloom") if w != question], 30,
                      "the main window after the second question")[-1]
    got = s.read_document(main)
    check(got == typed, "restored after the second kill %r, not %r" % (got, typed))
    s.activate(main)
    s.key("ctrl+s")
    want = typed.encode("cp1251") + b"\r\n"
    data = wait_bytes(path, want)
    check(data == want, "saved file holds %r, not %r" % (data, want))
    # Saved: no journal is left for the next start.
    s.wait_for(lambda: not journals(folder), 10, "the journal to go")
print("1 passed, 0 failed")
