"""The built editor as a user sees it: the main window titled "Tagloom" at no less than its
smallest size, with the text field and the tag-button column where the design has them;
Help, About (F1) shows the splash box and a click on it hides it; Enter with a modifier
puts "<br>" before the line break; a changed document asks before Exit, Cancel keeps the
window and No ends the program."""
import os
import subprocess
import time

from xhelper import Session, check

TWIPS = 15


def pixel(path, x, y):
    """The colour of one pixel of a screenshot as (r, g, b)."""
    out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                          "rgb:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=30).stdout
    return tuple(out[:3])


def wait_exit(proc, timeout=10):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


with Session() as s:
    app = s.start("tagloom")
    win = s.wait_window("Tagloom")
    x, y, w, h = s.geometry(win)
    # Smallest outer size 9960 x 7710 twips: a client area of 656 x 467 pixels below the
    # menu bar once the classic frame is taken off.
    check(w >= (9960 - 120) // TWIPS, "main window too narrow: %d" % w)
    check(h >= (7710 - 705) // TWIPS + 15, "main window too low: %d" % h)

    shots = os.environ.get("TAGLOOM_SHOT") or os.path.join(s.tmp, "editor.png")
    s.screenshot(shots)
    menu_h = h - (7710 - 705) // TWIPS  # what stands above the client area
    # The text field is white in its middle, the column's buttons stand at the right edge
    # (not white), and the gap between the text field and the column is not the field.
    field = pixel(shots, x + 200, y + menu_h + 200)
    check(field == (255, 255, 255), "text field is not white: %r" % (field,))
    column_x = x + (w * TWIPS + 120 - 960) // TWIPS
    button = pixel(shots, column_x + 20, y + menu_h + 480 // TWIPS + 12)
    check(button != (255, 255, 255), "no button in the right-hand column: %r" % (button,))

    # About: the splash box, black, at a third of the screen; a click on it hides it.
    sw, sh = s.size[0], s.size[1]
    sx, sy = sw // 3, sh // 3
    probe = (sx + 6, sy + 6)  # the splash's background, inside the main window's area
    inside_main = x <= probe[0] < x + w and y <= probe[1] < y + h
    s.activate(win)
    s.key("F1")
    time.sleep(0.5)
    s.screenshot(shots)
    check(pixel(shots, *probe) == (0, 0, 0), "About box not shown")
    s.run("xdotool", "mousemove", str(probe[0]), str(probe[1]), "click", "1")
    time.sleep(0.5)
    s.screenshot(shots)
    if inside_main:
        check(pixel(shots, *probe) != (0, 0, 0), "About box still shown after a click")

    # Enter with Shift, Ctrl or Alt puts "<br>" before the line break; plain Enter does not.
    s.activate(win)
    s.type("a")
    s.key("shift+Return")
    s.type("b")
    s.key("ctrl+Return")
    s.type("c")
    s.key("alt+Return")
    s.type("d")
    s.key("Return")
    s.type("e")
    s.key("ctrl+a")
    s.key("ctrl+c")
    text = s.clipboard()
    check(text == "a<br>\r\nb<br>\r\nc<br>\r\nd\r\ne", "Enter handling: %r" % (text,))

    # A changed document asks before Exit; Cancel stays, No ends the program.
    s.activate(win)
    s.key("alt+f")
    s.key("x")
    prompt = s.wait_window("Document Not Saved", timeout=10)
    s.activate(prompt)
    s.key("Escape")
    check(s.window_gone("Document Not Saved"), "prompt still shown after Cancel")
    check(app.poll() is None, "the editor ended on Cancel")
    s.activate(win)
    s.key("alt+f")
    s.key("x")
    prompt = s.wait_window("Document Not Saved", timeout=10)
    s.activate(prompt)
    s.key("alt+n")
    code = wait_exit(app)
    check(code == 0, "the editor did not end after No: %r" % (code,))
print("1 passed, 0 failed")
