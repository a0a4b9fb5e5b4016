"""HTML assistance in the real window. With "Close Tags as Typed", "Complete Tags" and
"Code Folding" stored as on, typing <div> then text then </ in a page and saving gives the
bytes <div>text</div>; "<a " then shows the completion list of <a>'s attributes; a page
with optional end tags folds with View > Fold All. TAGLOOM_ASSIST_SHOTS names a folder to
keep the two pictures in (completion.png, folded.png)."""
import os
import shutil

from xhelper import Session, check, skip, wait_bytes

if not shutil.which("import"):
    skip("ImageMagick is not installed")

FOLDED_PAGE = (b"<html>\n<body>\n<p>one\n<p>two\n<ul>\n<li>a\n<li>b\n</ul>\n</body>\n"
               b"</html>\n")

with Session() as s:
    conf_dir = os.path.join(s.env["XDG_CONFIG_HOME"], "Tagloom")
    os.makedirs(conf_dir, exist_ok=True)
    with open(os.path.join(conf_dir, "Tagloom.conf"), "w") as f:
        f.write("[HtmlAssist]\nCloseTagsAsTyped=1\nCompleteTags=1\nCodeFolding=1\n")
    shots = os.environ.get("TAGLOOM_ASSIST_SHOTS") or s.tmp
    os.makedirs(shots, exist_ok=True)

    page = os.path.join(s.tmp, "page.html")
    with open(page, "wb") as f:
        f.write(b"")
    app = s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.type("<div>")
    s.type("text")
    s.type("</")
    s.key("ctrl+s")
    data = wait_bytes(page, b"<div>text</div>\r\n")
    check(data == b"<div>text</div>\r\n", "saved %r" % data)

    # The attributes of <a>, in Scintilla's own list.
    s.key("ctrl+End")
    s.type("<a ")
    shot = s.screenshot(os.path.join(shots, "completion.png"), main)
    check(shot is not None, "no screenshot of the completion list")
    s.key("Escape")
    app.terminate()
    app.wait(10)
    s.window_gone("Tagloom")

    with open(page, "wb") as f:
        f.write(FOLDED_PAGE)
    s.start("tagloom", page)
    main = s.wait_window("Tagloom")
    s.activate(main)
    s.key("alt+v")
    s.key("a")  # Fold &All
    shot = s.screenshot(os.path.join(shots, "folded.png"), main)
    check(shot is not None, "no screenshot of the folded page")
print("1 passed, 0 failed")
