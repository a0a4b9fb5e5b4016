"""Real-window checks: a private Xvfb server, programs started as a user would, and
xdotool/xclip/import to drive and read them. Each check script does:

    from xhelper import Session
    with Session() as s:
        app = s.start("glyphbox")
        win = s.wait_window("Glyphbox")
        s.click_twips(win, 600, 480)
        ...
A check that cannot get Xvfb or xdotool exits with 77 (CTest: skipped), saying why.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TWIPS_PER_PIXEL = 15


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


# Where a program looks for the user's own files, and the folder of the check's home each
# one is moved to.
USER_FOLDERS = (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                ("XDG_STATE_HOME", "state"), ("XDG_CACHE_HOME", "cache"),
                ("XDG_RUNTIME_DIR", "runtime"))


def private_environment(home):
    """os.environ with HOME and every XDG folder of the user moved into home (made here,
    mode 0700), for everything a check starts: no program it runs reads or writes the real
    user's settings, data, caches or runtime files, whatever the caller's environment."""
    env = dict(os.environ)
    env["HOME"] = home
    for var, sub in USER_FOLDERS:
        path = os.path.join(home, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[var] = path
    # A Wayland socket is the user's own desktop; the programs belong on the private server.
    env.pop("WAYLAND_DISPLAY", None)
    # The English interface whatever the caller's locale; a check of another language
    # sets LANG itself and drops these.
    env["LC_ALL"] = "C.UTF-8"
    env.pop("LANGUAGE", None)
    env.pop("LC_MESSAGES", None)
    return env


def bin_dir():
    d = os.environ.get("TAGLOOM_BIN_DIR")
    if not d:
        here = os.path.dirname(os.path.abspath(__file__))
        d = os.path.join(here, "..", "..", "build", "bin")
    return os.path.abspath(d)


class Session:
    """Owns one Xvfb server (stopped by its process id on exit) and the programs it started."""

    def __init__(self, width=1280, height=1024, depth=24):
        for tool in ("Xvfb", "xdotool", "xclip"):
            if not shutil.which(tool):
                skip(tool + " is not installed")
        self.size = (width, height, depth)
        self.xvfb = None
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="tagloom-e2e-")
        self.env = private_environment(self.tmp)

    # -- server -----------------------------------------------------------------
    def __enter__(self):
        w, h, d = self.size
        rfd, wfd = os.pipe()
        # -displayfd lets Xvfb choose a free display and tell us which.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "%dx%dx%d" % (w, h, d),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        number = b""
        deadline = time.time() + 20
        while time.time() < deadline:
            chunk = os.read(rfd, 16)
            if not chunk:
                break
            number += chunk
            if number.endswith(b"\n"):
                break
        os.close(rfd)
        if not number.strip():
            self.__exit__(None, None, None)
            skip("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        self.env.pop("QT_QPA_PLATFORM", None)
        return self

    def __exit__(self, *exc):
        for p in self.procs:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        if self.xvfb and self.xvfb.poll() is None:
            os.kill(self.xvfb.pid, signal.SIGTERM)
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # -- programs ---------------------------------------------------------------
    def start(self, program, *args, env=None, cwd=None):
        path = program if os.path.isabs(program) else os.path.join(bin_dir(), program)
        e = dict(self.env)
        if env:
            e.update(env)
        p = subprocess.Popen([path] + list(args), env=e, cwd=cwd or self.tmp,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.procs.append(p)
        return p

    def run(self, *cmd, check=True, input=None):
        r = subprocess.run(list(cmd), env=self.env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, input=input, timeout=30)
        if check and r.returncode != 0:
            raise RuntimeError("%s failed: %s" % (cmd, r.stderr.decode(errors="replace")))
        return r.stdout.decode(errors="replace")

    def wait_window(self, title, timeout=30):
        """The id of a visible window whose name is exactly title."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % _regex_escape(title)],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            ids = r.stdout.split()
            if ids:
                time.sleep(0.3)  # let it finish painting
                return ids[-1].decode()
            time.sleep(0.2)
        raise AssertionError("no window titled %r within %ss" % (title, timeout))

    def window_gone(self, title, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % _regex_escape(title)],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            if not r.stdout.split():
                return True
            time.sleep(0.2)
        return False

    def geometry(self, win):
        out = self.run("xdotool", "getwindowgeometry", "--shell", win)
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def activate(self, win):
        self.run("xdotool", "windowfocus", "--sync", win, check=False)
        time.sleep(0.1)

    # -- input ------------------------------------------------------------------
    def click_pixels(self, win, x, y, button=1):
        self.run("xdotool", "mousemove", "--window", win, str(x), str(y))
        time.sleep(0.05)
        self.run("xdotool", "click", str(button))
        time.sleep(0.2)

    def click_twips(self, win, left, top, button=1, client_top_pixels=0):
        """Clicks at a place given in twips in the window's client area. client_top_pixels
        adds what stands above the design's client area (a menu bar, for instance)."""
        self.click_pixels(win, left // TWIPS_PER_PIXEL, top // TWIPS_PER_PIXEL + client_top_pixels,
                          button)

    def key(self, *keys, win=None):
        cmd = ["xdotool", "key", "--delay", "50"]
        if win:
            cmd += ["--window", win]
        self.run(*(cmd + list(keys)))
        time.sleep(0.2)

    def type(self, text, win=None):
        cmd = ["xdotool", "type", "--delay", "30"]
        if win:
            cmd += ["--window", win]
        self.run(*(cmd + [text]))
        time.sleep(0.2)

    def enter_text(self, text):
        """Puts text at the focus: typed when it is plain ASCII, else pasted (xdotool types
        other characters by remapping a key for each, which a busy program may read after
        the map has changed back, and so get another letter)."""
        if all(32 <= ord(c) < 127 for c in text):
            self.type(text)
            return
        self.set_clipboard(text)
        self.wait_for(lambda: self.clipboard() == text, 5, "the text on the clipboard")
        self.key("ctrl+v")

    # -- reading back -----------------------------------------------------------
    def clipboard(self, selection="clipboard", timeout=5):
        deadline = time.time() + timeout
        last = ""
        while time.time() < deadline:
            r = subprocess.run(["xclip", "-o", "-selection", selection], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
            if r.returncode == 0:
                return r.stdout.decode("utf-8", errors="replace")
            time.sleep(0.2)
        return last

    def set_clipboard(self, text):
        p = subprocess.Popen(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                             stdin=subprocess.PIPE)
        p.communicate(text.encode("utf-8"))

    def read_document(self, win, timeout=5):
        """The whole text of the window's focused text field, through Select All and Copy.
        A marker put on the clipboard first tells a finished copy from a stale one."""
        marker = "\x01tagloom-e2e-marker\x01"
        self.set_clipboard(marker)
        self.wait_for(lambda: self.clipboard() == marker, 5, "the clipboard marker")
        self.activate(win)
        self.key("ctrl+a")
        self.key("ctrl+c")
        got = marker
        deadline = time.time() + timeout
        while time.time() < deadline:
            got = self.clipboard()
            if got != marker:
                return got
            time.sleep(0.1)
        raise AssertionError("nothing was copied from window %s" % win)

    # -- waiting ----------------------------------------------------------------
    def wait_for(self, condition, timeout, what):
        """Polls condition() until it gives a true value, which is returned."""
        deadline = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() >= deadline:
                raise AssertionError("timed out after %ss waiting for %s" % (timeout, what))
            time.sleep(0.1)

    def windows(self, title, visible=True):
        """Ids of the windows whose name is exactly title (mapped ones only when visible)."""
        cmd = ["xdotool", "search"]
        if visible:
            cmd.append("--onlyvisible")
        cmd += ["--name", "^%s$" % _regex_escape(title)]
        r = subprocess.run(cmd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return [i.decode() for i in r.stdout.split()]

    def window_pid(self, win):
        r = subprocess.run(["xdotool", "getwindowpid", win], env=self.env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        out = r.stdout.decode().strip()
        return int(out) if out.isdigit() else None

    def wait_program_window(self, title, timeout=30):
        """(id, process id) of a top-level window titled exactly title, mapped or not (a
        program started minimised may not be mapped where a window manager runs). Qt's
        hidden helper windows carry the same name but no process id."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for win in self.windows(title, visible=False):
                pid = self.window_pid(win)
                if pid:
                    time.sleep(0.3)
                    return win, pid
            time.sleep(0.1)
        raise AssertionError("no window titled %r within %ss" % (title, timeout))

    def starts_iconic(self, win):
        """True when the window asked the window system to show it minimised (with no
        window manager running it is mapped all the same)."""
        if not shutil.which("xprop"):
            return None
        out = self.run("xprop", "-id", win, "WM_HINTS", check=False)
        return "Iconic" in out

    def raise_window(self, win):
        """Puts the window above the others (with no window manager, windows overlap at
        the top left corner and a click goes to the topmost)."""
        self.run("xdotool", "windowraise", win, check=False)
        time.sleep(0.1)

    def screenshot(self, path, win=None):
        if not shutil.which("import"):
            return None
        # The root window, cropped to the window: grabbing a window that is busy
        # redrawing (an embedded browser) can stall "import -window <id>".
        crop = []
        if win:
            try:
                x, y, w, h = self.geometry(win)
                crop = ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
            except (RuntimeError, KeyError, ValueError):
                crop = []
        try:
            subprocess.run(["import", "-window", "root"] + crop + [path], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        except subprocess.TimeoutExpired:
            return None
        return path if os.path.exists(path) else None


def _regex_escape(text):
    out = []
    for ch in text:
        if ch in ".^$*+?()[]{}|\\":
            out.append("\\" + ch)
        else:
            out.append(ch)
    return "".join(out)


def wait_bytes(path, expected, timeout=15):
    """The file's bytes once they equal expected, else the last bytes seen (None while
    the file cannot be read)."""
    deadline = time.time() + timeout
    data = None
    while time.time() < deadline:
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            data = None
        if data == expected:
            break
        time.sleep(0.1)
    return data


def check(cond, message):
    if not cond:
        print("FAILED: " + message)
        sys.exit(1)
