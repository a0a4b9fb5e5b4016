"""The editor's whole argument text is one document path: arguments are joined by blanks
and none of them is taken as an option, even one that looks like a toolkit option."""
import os

from xhelper import Session, check

with Session() as s:
    name = "-style my page.htm"
    with open(os.path.join(s.tmp, name), "wb") as f:
        f.write(b"<p>opened</p>\r\n")
    app = s.start("tagloom", "-style", "my", "page.htm", cwd=s.tmp)
    win = s.wait_window("Tagloom")
    s.activate(win)
    s.key("ctrl+a")
    s.key("ctrl+c")
    text = s.clipboard()
    check(text == "<p>opened</p>\r\n",
          "the document was not opened from the command line: %r" % (text,))
    check(app.poll() is None, "the editor ended")
print("1 passed, 0 failed")
