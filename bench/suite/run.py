#!/usr/bin/env python3
"""The suite benchmark: Tagloom against a minimal QScintilla program, FeatherPad and Geany
on this machine, printed as one Markdown table.

    bench/suite/run.py [--bin DIR] [--runs N] [--display :20] [--only a,b] [--quick]

DIR is the build's bin folder (default build/bin beside the sources); it must hold tagloom,
bench_suite_minimal and bench_suite_mapwait (configure with -DTAGLOOM_BUILD_BENCH=ON).
FeatherPad and Geany come from bench/suite/setup.sh; a program that is missing is shown
as "n/a". Everything runs under a private Xvfb with no window manager and a private
D-Bus session bus; every start gets a fresh HOME and XDG folders, so nothing is restored.

What is measured, and how:
- "window": process start (just before exec) until the X server reports the program's
  main window mapped: a top-level window whose title holds the program's name and that
  is at least 400x250 pixels (a splash screen does not count). bench_suite_mapwait
  watches the root window's structure events; it is listening before the program starts.
- "shown" (text on screen, the program settled): after the window is mapped, the CPU
  time of all the program's threads (/proc/PID/task/*/schedstat, nanoseconds) is polled
  every 5 ms; the program counts as busy in a poll interval when it used more than 10 %
  of it. Once it has been quiet for 300 ms, "shown" is the end of its last busy
  interval (the quiet period is not counted). Loading, colouring and the first paint all
  happen before that point in every one of these programs.
- keystrokes: with the page open, a click into the text, then N presses of "x" through
  XTEST (xdotool key, 15 ms apart). Cost per key = CPU time the program used from the
  first key until it is quiet again, less its idle CPU rate measured over the second
  before, divided by N.
- memory: VmHWM (peak resident size) from /proc/PID/status at "shown".
The micro-benchmarks of bench/search and bench/leanpage are run when they are built.

A second table holds the figures measured through the window against their targets
(groups keys, replace, save, oneline, huge, long, findnext, limits, round3; --only picks groups as well
as programs): bench_suite_xprobe presses keys and clicks through XTEST, sees the window's
repaints through DAMAGE and a save through inotify, and probes the event loop with
_NET_WM_PING. bench/suite/README.md says how each figure is taken.
"""
import argparse
import glob
import mmap
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIN_SIZE = "400x250"
POLL = 0.005          # seconds between CPU samples
BUSY_SHARE = 0.10     # more CPU than this share of a poll interval counts as busy
QUIET = 0.300         # seconds without a busy interval that count as settled
KEY_DELAY_MS = 15

PAGE_SIZES = [("10 KB", "10K"), ("1 MB", "1M"), ("10 MB", "10M"), ("50 MB", "50M")]


def now_ns():
    return time.monotonic_ns()  # CLOCK_MONOTONIC, as bench_suite_mapwait prints


def cpu_ns(pid):
    """CPU time of every thread of pid, in nanoseconds; None once it is gone."""
    total = 0
    tasks = glob.glob("/proc/%d/task/*/schedstat" % pid)
    if not tasks:
        return None
    for path in tasks:
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total


def status_kb(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def wait_quiet(pid, since_ns, timeout):
    """Polls CPU time until the process has been quiet for QUIET; returns the end of its
    last busy interval (never before since_ns), or None when it died or timed out."""
    last_busy = since_ns
    prev = cpu_ns(pid)
    prev_t = now_ns()
    deadline = prev_t + int(timeout * 1e9)
    while True:
        time.sleep(POLL)
        c = cpu_ns(pid)
        t = now_ns()
        if c is None:
            return None
        if c - prev > BUSY_SHARE * (t - prev_t):
            last_busy = t
        prev, prev_t = c, t
        if t - last_busy >= QUIET * 1e9:
            return last_busy
        if t > deadline:
            return None


class Program:
    def __init__(self, key, label, argv, title, extra_args=()):
        self.key, self.label, self.argv, self.title = key, label, argv, title
        self.extra_args = list(extra_args)

    def available(self):
        return self.argv is not None and shutil.which(self.argv[0]) is not None


class Bench:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.abspath(args.bin)
        self.mapwait = os.path.join(self.bin, "bench_suite_mapwait")
        self.tmp = tempfile.mkdtemp(prefix="bench-suite-")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "DBUS_", "XDG_", "GTK_", "WAYLAND"))}
        self.env["LANG"] = self.env["LC_ALL"] = "C.UTF-8"
        self.xvfb = self.dbus = None
        self.pages = {}
        self.log = []

    # -- environment ------------------------------------------------------------------
    def start_servers(self):
        display = self.args.display
        lock = "/tmp/.X%s-lock" % display.lstrip(":")
        if os.path.exists(lock):
            sys.exit("display %s is in use (%s); pick another with --display" % (display, lock))
        self.xvfb = subprocess.Popen(
            ["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = display
        for _ in range(200):
            if subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.05)
        else:
            sys.exit("Xvfb did not start on %s" % display)
        if shutil.which("dbus-daemon"):
            p = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                 env=self.env)
            address = p.stdout.readline().strip()
            if address:
                self.dbus = p
                self.env["DBUS_SESSION_BUS_ADDRESS"] = address
            else:
                p.kill()

    def stop_servers(self):
        for p in (self.dbus, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def make_pages(self):
        for label, size in PAGE_SIZES:
            path = os.path.join(self.tmp, "page-%s.html" % size)
            subprocess.run([sys.executable, os.path.join(HERE, "makepage.py"), size, path],
                           check=True)
            self.pages[label] = path

    def fresh_env(self):
        home = tempfile.mkdtemp(prefix="home-", dir=self.tmp)
        env = dict(self.env)
        env["HOME"] = home
        for var, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_CACHE_HOME", ".cache"),
                         ("XDG_DATA_HOME", ".local/share"), ("XDG_STATE_HOME", ".local/state"),
                         ("XDG_RUNTIME_DIR", "runtime")):
            os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)
            env[var] = os.path.join(home, sub)
        return env

    # -- one program run --------------------------------------------------------------
    def launch(self, prog, page=None, timeout=None, ping=None, by_name=False, more=(),
               settings=None):
        """Starts prog (with a page), waits for the window and for quiet. Returns a dict
        with window/shown in ms, the running process and its window id; or None. With
        ping (the bench_suite_xprobe path), the window is sent _NET_WM_PING every 10 ms
        from its mapping until quiet, and "ping" holds the probe's answer line. by_name:
        a window titled with the page's file name counts too (FeatherPad shows only that)."""
        timeout = timeout or self.args.timeout
        env = self.fresh_env()
        if settings and prog.key == "tagloom":
            # Tagloom's settings store, written before the start: switches to turn on.
            folder = os.path.join(env["XDG_CONFIG_HOME"], "Tagloom")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "Tagloom.conf"), "w") as f:
                for section, keys in settings.items():
                    f.write("[%s]\n" % section)
                    for k, v in keys.items():
                        f.write("%s=%s\n" % (k, v))
        alt = ["--or", os.path.basename(page)] if by_name and page else []
        for extra in more if by_name else ():
            alt += ["--or", os.path.basename(extra)]
        waiter = subprocess.Popen([self.mapwait, "--min-size", MIN_SIZE] + alt + [prog.title,
                                   str(timeout)], stdout=subprocess.PIPE, text=True, env=env)
        if waiter.stdout.readline().strip() != "ready":
            waiter.kill()
            return None
        argv = prog.argv + prog.extra_args + ([page] if page else []) + list(more)
        t0 = now_ns()
        proc = subprocess.Popen(argv, env=env, cwd=env["HOME"], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        line = waiter.stdout.readline().split()
        waiter.wait()
        if len(line) < 3 or line[0] != "mapped":
            self.note("%s: no window within %d s" % (prog.label, timeout))
            self.stop(proc)
            return None
        mapped = int(line[1])
        pinger = None
        if ping:
            pinger = subprocess.Popen([ping, "ping", line[2], "10"], env=env, text=True,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        settled = wait_quiet(proc.pid, mapped, timeout)
        ping_out = None
        if pinger:
            ping_out = pinger.communicate("")[0].split()
        if settled is None:
            self.note("%s%s: still busy %d s after its window was mapped" % (
                prog.label, " with " + os.path.basename(page) if page else "", timeout))
            hwm = status_kb(proc.pid, "VmHWM")
            self.stop(proc)
            return {"window": (mapped - t0) / 1e6, "shown": None, "hwm": hwm, "proc": proc,
                    "wid": line[2], "over": (now_ns() - t0) / 1e6, "ping": ping_out}
        if self.args.shots:
            name = "%s-open-%s.png" % (prog.key, os.path.getsize(page) if page else 0)
            subprocess.run(["import", "-window", "root", os.path.join(self.args.shots, name)],
                           env=self.env)
        return {"window": (mapped - t0) / 1e6, "shown": (settled - t0) / 1e6,
                "hwm": status_kb(proc.pid, "VmHWM"), "proc": proc, "wid": line[2],
                "ping": ping_out}

    def stop(self, proc):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def note(self, text):
        self.log.append(text)
        print("  note: " + text, file=sys.stderr)

    def repeat(self, prog, page, runs, keep=None):
        """Median window/shown times and the largest peak memory over runs."""
        results = []
        for _ in range(runs):
            r = self.launch(prog, page)
            if r is None:
                break
            if keep:
                keep(r)
            self.stop(r["proc"])
            results.append(r)
            if r["shown"] is None:
                break  # one that never settles is not tried again
        if not results:
            return None
        if any(r["shown"] is None for r in results):
            return {"window": statistics.median(r["window"] for r in results), "shown": None,
                    "over": max(r.get("over", 0) for r in results),
                    "hwm": max(r["hwm"] or 0 for r in results), "runs": len(results)}
        return {"window": statistics.median(r["window"] for r in results),
                "shown": statistics.median(r["shown"] for r in results),
                "hwm": max(r["hwm"] or 0 for r in results), "runs": len(results)}

    def keystrokes(self, prog, page, keys):
        """CPU ms per keystroke with the page open, or None."""
        r = self.launch(prog, page)
        if r is None or r["shown"] is None:
            return None
        proc, wid = r["proc"], r["wid"]
        try:
            xdo = lambda *a: subprocess.run(["xdotool"] + list(a), env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Input focus to the window (there is no window manager), then a click into
            # the middle of it, which lands in the text in each of these programs.
            xdo("windowfocus", "--sync", wid)
            geo = subprocess.run(["xdotool", "getwindowgeometry", wid], env=self.env,
                                 capture_output=True, text=True).stdout
            m = re.search(r"Geometry: (\d+)x(\d+)", geo)
            w, h = (int(m.group(1)), int(m.group(2))) if m else (400, 300)
            xdo("mousemove", "--window", wid, str(w // 2), str(h // 2))
            xdo("click", "1")
            if wait_quiet(proc.pid, now_ns(), 60) is None:
                return None
            # Idle rate over one second.
            c0, t0 = cpu_ns(proc.pid), now_ns()
            time.sleep(1.0)
            c1, t1 = cpu_ns(proc.pid), now_ns()
            idle_rate = (c1 - c0) / (t1 - t0)
            total_keys, spent = 0, 0.0
            # A first batch of 10 keys tells whether the rest fits in a minute.
            for batch in (10, keys - 10):
                if batch <= 0:
                    break
                a, ta = cpu_ns(proc.pid), now_ns()
                xdo("key", "--delay", str(KEY_DELAY_MS), *(["x"] * batch))
                end = wait_quiet(proc.pid, now_ns(), 600)
                if end is None:
                    return None
                b = cpu_ns(proc.pid)
                tb = now_ns()
                spent += max(0.0, (b - a) - idle_rate * (tb - ta))
                total_keys += batch
                if spent / total_keys * (keys - 10) > 60e9:
                    self.note("%s: keystrokes slow, stopped after %d keys" % (prog.label, total_keys))
                    break
            if self.args.shots:
                subprocess.run(["import", "-window", "root",
                                os.path.join(self.args.shots, "%s-keys-%d.png" % (prog.key, os.path.getsize(page)))],
                               env=self.env)
            return spent / total_keys / 1e6
        finally:
            self.stop(proc)


def fmt_ms(v):
    if v is None:
        return "n/a"
    if v >= 10000:
        return "%.1f s" % (v / 1000)
    if v >= 1000:
        return "%.2f s" % (v / 1000)
    return "%.0f ms" % v


def fmt_ms2(v):
    if v is None or v < 0:
        return "n/a"
    return "%.1f ms" % v if v < 100 else fmt_ms(v)


def fmt_key(v):
    return "n/a" if v is None else ("%.2f ms" % v if v < 100 else "%.0f ms" % v)


def fmt_mb(kb):
    return "n/a" if not kb else "%.0f MB" % (kb / 1024)


def run_micro(path, args, env, timeout=900):
    if not os.path.exists(path):
        return None
    try:
        return subprocess.run([path] + args, env=env, capture_output=True, text=True,
                              timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return None


# -- end-to-end figures through the window, against their targets ----------------------
GROUPS = ("classic", "keys", "replace", "save", "oneline", "huge", "long", "findnext", "limits",
          "round3")
# Every switch of the last rounds on: HTML assistance, checking and spelling as one types,
# documents in tabs.
ALL_SWITCHES = {
    "HtmlAssist": {k: 1 for k in ("CloseTagsAsTyped", "CloseTagsBeforeText", "CompleteTags",
                                  "HighlightMatchingTags", "CaretInsideInsertedTags",
                                  "CodeFolding")},
    "Check": {"CheckAsIType": 1, "SpellAsIType": 1},
    "Documents": {"OpenInNewTabs": 1},
}
FIND_TERM = ">1703<"      # a table cell about 75 times in a 10 MB page, spread through it
MID_MARK = "<!-- middle of the page -->"


class WindowBench:
    """The groups beyond the classic table, all through the real window: keys through
    XTEST, repaints through DAMAGE, saves through inotify (bench_suite_xprobe)."""

    def __init__(self, bench, args):
        self.b, self.args = bench, args
        self.launch = lambda prog, page, **kw: bench.launch(prog, page, by_name=True, **kw)
        self.xprobe = os.path.join(bench.bin, "bench_suite_xprobe")
        self.rows = []            # (group, measure, {prog: text}, target text, verdict)
        self.causes = []

    # -- helpers ------------------------------------------------------------------------
    def xdo(self, *a):
        return subprocess.run(["xdotool"] + list(a), env=self.b.env, capture_output=True,
                              text=True).stdout

    def probe(self, *a, timeout=900):
        r = subprocess.run([self.xprobe] + [str(x) for x in a], env=self.b.env,
                           capture_output=True, text=True, timeout=timeout)
        return r.stdout.splitlines()

    def focus(self, wid):
        self.xdo("windowfocus", "--sync", wid)
        time.sleep(0.05)

    def click_middle(self, wid):
        geo = self.xdo("getwindowgeometry", wid)
        m = re.search(r"Geometry: (\d+)x(\d+)", geo)
        w, h = (int(m.group(1)), int(m.group(2))) if m else (400, 300)
        self.xdo("mousemove", "--window", wid, str(w // 2), str(h // 2))
        self.xdo("click", "1")

    def dialog(self, title, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.xdo("search", "--onlyvisible", "--name", "^%s$" % re.escape(title)).split()
            if out:
                return out[-1]
            time.sleep(0.05)
        return None

    def button(self, wid, left, top, width, height):
        """The click action for bench_suite_xprobe at the middle of a button placed in twips
        (15 per pixel) in window wid."""
        geo = self.xdo("getwindowgeometry", wid)
        m = re.search(r"Position: (-?\d+),(-?\d+)", geo)
        x, y = (int(m.group(1)), int(m.group(2))) if m else (0, 0)
        return "click@%d,%d" % (x + (left + width // 2) // 15, y + (top + height // 2) // 15)

    def type_text(self, text):
        self.xdo("type", "--delay", "20", text)
        time.sleep(0.1)

    def keys(self, *keys):
        self.xdo("key", "--delay", "40", *keys)
        time.sleep(0.1)

    def quiet(self, pid):
        wait_quiet(pid, now_ns(), 120)

    def add(self, group, measure, values, target="", verdict=None):
        self.rows.append((group, measure, values, target, verdict))
        print("   %s: %s" % (measure, values), file=sys.stderr)

    def page(self, size, variant=""):
        """A page of makepage.py, made once per run: variant "mid" has a marker line in the
        middle (for the caret), "line" is the page joined into one line as Leanpage does."""
        key = size + variant
        path = os.path.join(self.b.tmp, "w-%s.html" % key)
        if key in self.b.pages:
            return self.b.pages[key]
        base = os.path.join(self.b.tmp, "w-%s.html" % size)
        if not os.path.exists(base):
            subprocess.run([sys.executable, os.path.join(HERE, "makepage.py"), size, base],
                           check=True)
        if variant:
            with open(base, "rb") as f:
                data = f.read()
            if variant == "mid":
                at = data.index(b"\r\n", len(data) // 2) + 2
                data = data[:at] + MID_MARK.encode() + b"\r\n" + data[at:]
            elif variant == "line":
                data = b"".join(l.strip() + b" " for l in data.split(b"\r\n")).rstrip() + b"\r\n"
            with open(path, "wb") as f:
                f.write(data)
        else:
            path = base
        self.b.pages[key] = path
        return path

    def copy_page(self, src, name):
        folder = tempfile.mkdtemp(prefix="save-", dir=self.b.tmp)
        dst = os.path.join(folder, name)
        shutil.copyfile(src, dst)
        return dst

    # -- caret placement ------------------------------------------------------------------
    def to_middle(self, prog, proc, wid, path):
        """Caret to the marker line in the middle: Tagloom through Find (F3), the others
        through their Go to Line (Ctrl+L)."""
        with open(path, "rb") as f:
            data = f.read()
        line = data[:data.index(MID_MARK.encode())].count(b"\n") + 1
        if prog.key == "tagloom":
            self.keys("F3")
            find = self.dialog("Find")
            if not find:
                return False
            self.focus(find)
            self.type_text(MID_MARK[:12])
            self.keys("Return")
            self.quiet(proc.pid)
            self.keys("Escape")
            self.focus(wid)
            self.keys("Home")
        elif prog.key in ("featherpad", "geany", "minimal"):
            if prog.key == "minimal":
                return False
            self.keys("ctrl+l")
            time.sleep(0.3)
            if prog.key == "geany":
                d = self.dialog("Go to Line")
                if d:
                    self.focus(d)
            self.keys("ctrl+a")
            self.type_text(str(line))
            self.keys("Return")
            if prog.key == "featherpad":
                self.keys("Escape")
            self.focus(wid)
            self.keys("Home")
        self.quiet(proc.pid)
        return True

    # -- groups ---------------------------------------------------------------------------
    def typing(self, prog, wid, pid, n):
        out = self.probe("keys", pid, wid, n, 10, "x")
        # The first repaint after a key: the typed letter drawn (one flush of the window's
        # backing store); the last one can be a caret blink within the quiet time.
        lat = [int(l.split()[3]) / 1000 for l in out if l.startswith("key ")]
        cpu = [int(l.split()[2]) / 1000 for l in out if l.startswith("key ")]
        if len(cpu) < n:
            if "timeout" in out:
                self.note("%s: key %d of %d not settled within 2 s" % (prog.label, len(cpu) + 1, n))
            return None
        return {"cpu": statistics.mean(cpu), "cpu_max": max(cpu), "worst": cpu.index(max(cpu)) + 1,
                "lat": statistics.median(x for x in lat if x >= 0) if any(x >= 0 for x in lat) else None,
                "lat_max": max(lat), "lat_p95": sorted(lat)[int(0.95 * (len(lat) - 1))]}

    def group_keys(self, programs):
        n = 15 if self.args.quick else 40
        sizes = [("10 KB", "10K"), ("10 MB", "10M"), ("50 MB", "50M")]
        res = {}
        for label, size in sizes:
            path = self.page(size, "mid")
            for p in programs:
                r = self.launch(p, path)
                if r is None or r["shown"] is None:
                    continue
                proc, wid = r["proc"], r["wid"]
                try:
                    self.focus(wid)
                    self.click_middle(wid)
                    self.quiet(proc.pid)
                    for where in ("start", "middle", "end"):
                        self.focus(wid)
                        if where == "start":
                            self.keys("ctrl+Home")
                        elif where == "end":
                            self.keys("ctrl+End")
                        elif not self.to_middle(p, proc, wid, path):
                            continue
                        self.quiet(proc.pid)
                        res[(p.key, label, where)] = self.typing(p, wid, proc.pid, n)
                        print("   %s %s %s: %s" % (p.key, label, where, res[(p.key, label, where)]),
                              file=sys.stderr)
                finally:
                    self.b.stop(proc)
        for label, _ in sizes:
            for where in ("start", "middle", "end"):
                get = lambda k, f: (res.get((k, label, where)) or {}).get(f)
                t = res.get(("tagloom", label, where))
                ok = None if not t else (t["cpu"] <= 1.5 and t["cpu_max"] <= 16)
                self.add("keys", "Keystroke CPU, %s, caret at %s: mean / worst (which key)" % (label, where),
                         {p.key: ("n/a" if get(p.key, "cpu") is None else "%.2f / %.1f ms (key %d)" % (
                             get(p.key, "cpu"), get(p.key, "cpu_max"), get(p.key, "worst")))
                          for p in programs},
                         "≤ 1.5 ms, none > 16 ms", ok)
                self.add("keys", "Key to first repaint, %s, caret at %s: median / p95 / worst" % (label, where),
                         {p.key: ("n/a" if get(p.key, "lat") is None else "%.1f / %.1f / %.1f ms" % (
                             get(p.key, "lat"), get(p.key, "lat_p95"), get(p.key, "lat_max")))
                          for p in programs}, "", None)

    def tagloom_prog(self, programs):
        for p in programs:
            if p.key == "tagloom":
                return p
        return None

    def na_others(self, programs, value):
        out = {p.key: "n/a" for p in programs}
        out["tagloom"] = value
        return out

    def group_replace(self, programs):
        prog = self.tagloom_prog(programs)
        if not prog:
            return
        for label, size, target in (("1 MB", "1M", 20), ("10 MB", "10M", 60)):
            path = self.page(size)
            with open(path, "rb") as f:
                hits = f.read().lower().count(b"href")
            r = self.launch(prog, path)
            if r is None or r["shown"] is None:
                continue
            proc, wid = r["proc"], r["wid"]
            try:
                self.focus(wid)
                self.keys("ctrl+F3")
                dlg = self.dialog("Find & Replace")
                self.focus(dlg)
                self.type_text("href")
                self.keys("Tab")
                self.type_text("link")
                self.quiet(proc.pid)
                before = status_kb(proc.pid, "VmHWM")
                rss = status_kb(proc.pid, "VmRSS")
                replace_all = self.button(dlg, 2520, 1080, 1215, 375)   # cmdReplaceAll
                out = self.probe("act", proc.pid, wid, 120, replace_all)
                after = status_kb(proc.pid, "VmHWM")
                a = [l for l in out if l.startswith("act ")]
                if not a:
                    self.note("Replace All at %s: %s" % (label, out))
                    continue
                first, last, settled, cpu = (int(x) / 1000 for x in a[0].split()[1:])
                self.add("replace", "Replace All \"href\"→\"link\" (%d hits), %s: click to text shown"
                         % (hits, label),
                         self.na_others(programs, "%s (first repaint %s, CPU %s)" % (
                             fmt_ms2(last), fmt_ms2(first), fmt_ms2(cpu))),
                         "≤ %d ms" % target, last >= 0 and last <= target)
                self.add("replace", "Replace All, %s: VmHWM before / after (RSS before)" % label,
                         self.na_others(programs, "%s / %s (%s)" % (fmt_mb(before), fmt_mb(after), fmt_mb(rss))),
                         "", None)
                self.maybe_perf(proc, wid, "replace-%s" % size, ["ctrl+z"], replace_all, dlg)
            finally:
                self.b.stop(proc)
        # Charset conversion through the menu: Other > Convert Charset > Windows-1251 --> KOI-8R.
        path = self.page("10M")
        r = self.launch(prog, path)
        if r and r["shown"] is not None:
            proc, wid = r["proc"], r["wid"]
            try:
                self.focus(wid)
                self.click_middle(wid)
                self.quiet(proc.pid)
                before = status_kb(proc.pid, "VmHWM")
                out = self.probe("act", proc.pid, wid, 120, "alt+o", "Down", "Right", "Return")
                after = status_kb(proc.pid, "VmHWM")
                a = [l for l in out if l.startswith("act ")]
                if a:
                    first, last, settled, cpu = (int(x) / 1000 for x in a[0].split()[1:])
                    self.add("replace", "Convert Charset (Windows-1251 --> KOI-8R), 10 MB: Enter on the item to text shown",
                             self.na_others(programs, "%s (first repaint %s, CPU %s)" % (
                                 fmt_ms2(last), fmt_ms2(first), fmt_ms2(cpu))), "≤ 60 ms",
                             last >= 0 and last <= 60)
                    self.add("replace", "Convert Charset, 10 MB: VmHWM before / after",
                             self.na_others(programs, "%s / %s" % (fmt_mb(before), fmt_mb(after))), "", None)
            finally:
                self.b.stop(proc)

    def maybe_perf(self, proc, wid, name, undo_keys, key, focus_wid):
        """With --perf, records one more run of the timed key under perf."""
        if not self.args.perf or not shutil.which("perf"):
            return
        self.focus(wid)
        self.keys(*undo_keys)
        self.quiet(proc.pid)
        self.focus(focus_wid)
        data = os.path.join(self.args.perf, "%s.data" % name)
        rec = subprocess.Popen(["perf", "record", "-g", "-o", data, "-p", str(proc.pid)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        self.probe("act", proc.pid, wid, 120, key)
        rec.send_signal(signal.SIGINT)
        rec.wait()
        rep = subprocess.run(["perf", "report", "-i", data, "--no-children", "--stdio",
                              "--percent-limit", "3", "-g", "none"],
                             capture_output=True, text=True).stdout
        with open(os.path.join(self.args.perf, "%s.txt" % name), "w") as f:
            f.write(rep)

    def group_save(self, programs):
        for label, size, target in (("10 MB", "10M", 60), ("50 MB", "50M", 250)):
            vals, ok = {}, None
            for p in programs:
                if p.key == "minimal":
                    vals[p.key] = "n/a"
                    continue
                path = self.copy_page(self.page(size), "page.html")
                r = self.launch(p, path)
                if r is None or r["shown"] is None:
                    vals[p.key] = "n/a"
                    continue
                proc, wid = r["proc"], r["wid"]
                try:
                    self.focus(wid)
                    self.click_middle(wid)
                    self.keys("x")
                    self.quiet(proc.pid)
                    out = self.probe("save", proc.pid, wid, os.path.dirname(path), "page.html",
                                     60, "ctrl+s")
                    s = [l for l in out if l.startswith("saved ")]
                    if s:
                        ms = int(s[0].split()[1]) / 1000
                        vals[p.key] = "%s (%s)" % (fmt_ms2(ms), s[0].split()[2])
                        if p.key == "tagloom":
                            ok = ms <= target
                    else:
                        vals[p.key] = "n/a (no save seen)"
                    self.quiet(proc.pid)
                finally:
                    self.b.stop(proc)
            self.add("save", "Save %s after an edit: Ctrl+S to the file complete on disk" % label,
                     vals, "≤ %d ms" % target, ok)

    def group_oneline(self, programs):
        path = self.page("1M", "line")
        shown, keys, ok1, ok2 = {}, {}, None, None
        for p in programs:
            r = self.launch(p, path)
            if r is None or r["shown"] is None:
                shown[p.key] = keys[p.key] = "n/a"
                continue
            proc, wid = r["proc"], r["wid"]
            try:
                shown[p.key] = "%s (window %s)" % (fmt_ms(r["shown"]), fmt_ms(r["window"]))
                self.focus(wid)
                self.click_middle(wid)
                # The click lands below the one line, on the empty line after its break:
                # the caret goes to the start of the long line.
                self.keys("ctrl+Home")
                self.quiet(proc.pid)
                t = self.typing(p, wid, proc.pid, 10 if self.args.quick else 30)
                keys[p.key] = "n/a" if not t or t["lat"] is None else "%.1f / %.1f ms (CPU %.1f ms)" % (
                    t["lat"], t["lat_max"], t["cpu"])
                if p.key == "tagloom":
                    ok1 = r["shown"] <= 300
                    ok2 = bool(t) and t["lat"] is not None and t["lat_max"] <= 33
            finally:
                self.b.stop(proc)
        self.add("oneline", "1 MB single-line page: open to text shown", shown, "≤ 300 ms", ok1)
        self.add("oneline", "1 MB single-line page: key to first repaint, median / worst", keys, "≤ 33 ms", ok2)

    def group_huge(self, programs):
        path = self.page("200M")
        size = os.path.getsize(path)
        shown, mem, stall = {}, {}, {}
        oks = [None, None, None]
        for p in programs:
            empty = self.launch(p, None)
            if empty:
                self.b.stop(empty["proc"])
            r = self.launch(p, path, ping=self.xprobe)
            if r is None:
                shown[p.key] = mem[p.key] = stall[p.key] = "n/a"
                continue
            # The time the page keeps the window away, beyond a start without a page: the
            # probe can only ask a mapped window.
            r["unmapped"] = r["window"] - (empty["window"] if empty else 0)
            self.b.stop(r["proc"])
            shown[p.key] = ("%s (window %s)" % (fmt_ms(r["shown"]), fmt_ms(r["window"]))
                            if r["shown"] is not None else "> %s (busy)" % fmt_ms(r.get("over")))
            if (r["hwm"] or 0) * 1024 < size / 2:
                # Less resident than half the file: the program refused or cut the page.
                shown[p.key] = mem[p.key] = stall[p.key] = "n/a (not loaded, %s)" % fmt_mb(r["hwm"])
                continue
            mem[p.key] = "%s (%.2f B/B)" % (fmt_mb(r["hwm"]), (r["hwm"] or 0) * 1024 / size)
            pg = r.get("ping")
            stall[p.key] = ("n/a (%s)" % (pg or "no probe")) if not pg or pg[0] != "ping" else \
                "%s (gap %s, %s/%s answered, over the last %s of the open; window %s later than without a page)" % (
                    fmt_ms2(int(pg[3]) / 1000), fmt_ms2(int(pg[4]) / 1000), pg[2], pg[1],
                    fmt_ms(r["shown"] - r["window"]) if r["shown"] else "?", fmt_ms(r["unmapped"]))
            if p.key == "tagloom":
                oks[0] = r["shown"] is not None and r["shown"] <= 1000
                oks[1] = bool(r["hwm"]) and r["hwm"] * 1024 / size <= 2.0
                # Before the window is mapped nothing can be asked: an open that keeps
                # the window away longer than the target misses it as well.
                oks[2] = bool(pg) and pg[0] == "ping" and int(pg[3]) <= 100000 \
                    and r["unmapped"] <= 100
        self.add("huge", "200 MB page: open to text shown", shown, "≤ 1.0 s", oks[0])
        self.add("huge", "200 MB page: peak memory (VmHWM), bytes per file byte", mem, "≤ 2.0", oks[1])
        self.add("huge", "200 MB page: longest wait for a _NET_WM_PING answer (10 ms probes, from map to shown), and how long the page kept the window away",
                 stall, "≤ 100 ms", oks[2])

    def while_pinged(self, wid, work):
        """Runs work() while the window is sent _NET_WM_PING every 10 ms and a second
        window with the main window's title (the progress window) is looked for every
        50 ms. Returns work's result, the probe's ping line and whether one was seen."""
        title = self.xdo("getwindowname", wid).strip()
        pinger = subprocess.Popen([self.xprobe, "ping", wid, "10"], env=self.b.env, text=True,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        seen, stop = [], threading.Event()

        def watch():
            while not stop.is_set():
                ids = self.xdo("search", "--onlyvisible", "--name",
                               "^%s$" % re.escape(title)).split()
                if len(ids) > 1:
                    seen.append(True)
                    return
                time.sleep(0.05)
        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            out = work()
        finally:
            stop.set()
            watcher.join()
            ping = pinger.communicate("")[0].split()
        return out, ping, bool(seen)

    def group_long(self, programs):
        """Long work on a 200 MB page: Ctrl+S, Replace All and Convert Charset, each timed
        while the window is pinged every 10 ms; a progress window must show."""
        prog = self.tagloom_prog(programs)
        if not prog:
            return
        path = self.copy_page(self.page("200M"), "page.html")
        r = self.launch(prog, path)
        if r is None or r["shown"] is None:
            self.note("200 MB page: not opened")
            return
        proc, wid = r["proc"], r["wid"]

        def verdict(ms, ping, seen):
            answered = bool(ping) and ping[0] == "ping"
            wait = int(ping[3]) / 1000 if answered else None
            text = "%s; longest ping wait %s, %s/%s answered; progress window %s" % (
                fmt_ms2(ms) if ms is not None else "n/a", fmt_ms2(wait) if wait is not None else "n/a",
                ping[2] if answered else "?", ping[1] if answered else "?", "seen" if seen else "not seen")
            long_work = ms is not None and ms > 300
            ok = answered and wait <= 100 and (seen or not long_work)
            return text, ok
        try:
            self.focus(wid)
            self.click_middle(wid)
            self.keys("x")
            self.quiet(proc.pid)
            out, ping, seen = self.while_pinged(wid, lambda: self.probe(
                "save", proc.pid, wid, os.path.dirname(path), "page.html", 120, "ctrl+s"))
            sv = [l for l in out if l.startswith("saved ")]
            text, ok = verdict(int(sv[0].split()[1]) / 1000 if sv else None, ping, seen)
            self.add("long", "200 MB page, Ctrl+S: to the file complete on disk", self.na_others(programs, text),
                     "answers ≤ 100 ms apart, progress shown", ok)
            self.quiet(proc.pid)

            self.focus(wid)
            self.keys("ctrl+F3")
            dlg = self.dialog("Find & Replace")
            if dlg:
                self.focus(dlg)
                self.type_text("href")
                self.keys("Tab")
                self.type_text("link")
                self.quiet(proc.pid)
                replace_all = self.button(dlg, 2520, 1080, 1215, 375)   # cmdReplaceAll
                out, ping, seen = self.while_pinged(wid, lambda: self.probe("act", proc.pid, wid, 300, replace_all))
                a = [l for l in out if l.startswith("act ")]
                text, ok = verdict(int(a[0].split()[2]) / 1000 if a else None, ping, seen)
                self.add("long", "200 MB page, Replace All \"href\"→\"link\": click to text shown",
                         self.na_others(programs, text), "answers ≤ 100 ms apart, progress shown", ok)
                self.keys("Escape")
                self.quiet(proc.pid)

            self.focus(wid)
            self.click_middle(wid)
            self.quiet(proc.pid)
            out, ping, seen = self.while_pinged(wid, lambda: self.probe(
                "act", proc.pid, wid, 300, "alt+o", "Down", "Right", "Return"))
            a = [l for l in out if l.startswith("act ")]
            text, ok = verdict(int(a[0].split()[2]) / 1000 if a else None, ping, seen)
            self.add("long", "200 MB page, Convert Charset: Enter on the item to text shown",
                     self.na_others(programs, text), "answers ≤ 100 ms apart, progress shown", ok)
        finally:
            self.b.stop(proc)

    def group_findnext(self, programs):
        prog = self.tagloom_prog(programs)
        if not prog:
            return
        path = self.page("10M")
        with open(path, "rb") as f:
            hits = f.read().count(FIND_TERM.encode())
        r = self.launch(prog, path)
        if r is None or r["shown"] is None:
            return
        proc, wid = r["proc"], r["wid"]
        try:
            self.focus(wid)
            self.keys("ctrl+Home")
            self.keys("F3")
            find = self.dialog("Find")
            self.focus(find)
            self.type_text(FIND_TERM)
            self.quiet(proc.pid)
            # Enter finds the first hit from the top; a click on Find Next each further one.
            first = self.probe("act", proc.pid, wid, 60, "Return")
            out = self.probe("keys", proc.pid, wid, hits - 1, 0,
                             self.button(find, 1440, 840, 1095, 375))   # cmdFindNext
            keys = [l.split() for l in out if l.startswith("key ")]
            # The hit shows with the first repaint of the main window; the last one is the
            # caret shown again once the main window is active.
            lat = [int(k[3]) / 1000 for k in keys]
            last = [int(k[1]) / 1000 for k in keys]
            f = [l.split() for l in first if l.startswith("act ")]
            if f:
                lat.insert(0, int(f[0][1]) / 1000)
                last.insert(0, int(f[0][2]) / 1000)
            if lat:
                self.add("findnext", "Find Next \"%s\" from the top of 10 MB to its last hit (%d hits): click to the hit shown (first repaint), per hit median / worst (which) / total"
                         % (FIND_TERM, hits),
                         self.na_others(programs, "%.1f / %.1f ms (hit %d) / %s" % (
                             statistics.median(lat), max(lat), lat.index(max(lat)) + 1,
                             fmt_ms2(sum(lat)))),
                         "≤ 20 ms per hit", max(lat) <= 20)
                self.add("findnext", "Find Next, the same: click to the last repaint (the caret back in the main window), median / worst (which)",
                         self.na_others(programs, "%.1f / %.1f ms (hit %d)" % (
                             statistics.median(last), max(last), last.index(max(last)) + 1)),
                         "", None)
        finally:
            self.b.stop(proc)

    def group_limits(self, programs):
        def best(fn, runs=5):
            times = []
            for _ in range(runs):
                t = time.perf_counter()
                fn()
                times.append((time.perf_counter() - t) * 1000)
            return min(times)
        vals = []
        for label, size in (("10 MB", 10 << 20), ("50 MB", 50 << 20)):
            src = bytearray(os.urandom(1 << 20) * (size >> 20))
            dst = bytearray(len(src))
            mv = memoryview(dst)
            vals.append(("memcpy %s" % label, best(lambda: mv.__setitem__(slice(None), src))))
        p10 = self.page("10M")
        vals.append(("iconv windows-1251→utf-8, 10 MB (iconv(1), incl. its start)", best(
            lambda: subprocess.run(["iconv", "-f", "WINDOWS-1251", "-t", "UTF-8", p10],
                                   stdout=subprocess.DEVNULL))))
        vals.append(("iconv windows-1251→utf-8, 10 MB (Python codecs)", best(
            lambda: open(p10, "rb").read().decode("cp1251").encode("utf-8"))))
        p50 = self.page("50M")
        vals.append(("cat 50 MB > /dev/null", best(
            lambda: subprocess.run(["cat", p50], stdout=subprocess.DEVNULL))))
        folder = tempfile.mkdtemp(prefix="limits-", dir=self.b.tmp)
        with open(p10, "rb") as f:
            data = f.read()

        def write_rename(sync):
            tmp, final = os.path.join(folder, "t.tmp"), os.path.join(folder, "t.html")
            with open(tmp, "wb") as f:
                f.write(data)
                if sync:
                    f.flush()
                    os.fsync(f.fileno())
            os.rename(tmp, final)
            if sync:
                fd = os.open(folder, os.O_RDONLY)
                os.fsync(fd)
                os.close(fd)
        vals.append(("write + rename, 10 MB", best(lambda: write_rename(False))))
        vals.append(("write + fsync + rename + fsync folder, 10 MB (as the editor saves)",
                     best(lambda: write_rename(True))))
        for name, ms in vals:
            self.add("limits", "Machine: " + name + " (best of 5)", {"*": fmt_ms2(ms)}, "", None)

    # -- the third speed round: each figure against its baseline in the same run ---------
    def ratio_row(self, measure, values, value, base, limit, base_text):
        """A row whose Tagloom figure is value against base (both ms): the ratio and the
        verdict go into the Tagloom cell and the target."""
        if value is None or not base:
            self.add("round3", measure, values, "≤ %.2g× %s" % (limit, base_text), None)
            return
        r = value / base
        values = dict(values)
        values["tagloom"] = "%s (%.2f×)" % (values.get("tagloom", fmt_ms2(value)), r)
        self.add("round3", measure, values, "≤ %.2g× %s (%s)" % (limit, base_text, fmt_ms2(base)),
                 r <= limit)

    def best_of(self, fn, runs=3):
        times = []
        for _ in range(runs):
            t = time.perf_counter()
            fn()
            times.append((time.perf_counter() - t) * 1000)
        return min(times)

    def write_limit(self, data, folder):
        """write + fsync + rename + fsync of the folder of data, as the editor saves (ms)."""
        def once():
            tmp, final = os.path.join(folder, ".limit.tmp"), os.path.join(folder, "limit.html")
            with open(tmp, "wb") as f:
                f.write(data)
                f.flush()
                os.fsync(f.fileno())
            os.rename(tmp, final)
            fd = os.open(folder, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        ms = self.best_of(once)
        os.unlink(os.path.join(folder, "limit.html"))
        return ms

    def group_round3(self, programs):
        runs = 1 if self.args.quick else 3
        by = {p.key: p for p in programs}
        tag, mini = by.get("tagloom"), by.get("minimal")

        # 1. Start to window and a 1 MB page settled, against the bare window.
        start, page1 = {}, {}
        p1 = self.page("1M")
        for p in programs:
            start[p.key] = self.b.repeat(p, None, max(runs, 3))
            page1[p.key] = self.b.repeat(p, p1, runs)
        get = lambda d, k, f: (d.get(k) or {}).get(f)
        self.ratio_row("Start to main window",
                       {k: fmt_ms(get(start, k, "window")) for k in by},
                       get(start, "tagloom", "window"), get(start, "minimal", "window"), 1.3,
                       "bare window")
        self.ratio_row("1 MB page: start to text settled",
                       {k: fmt_ms(get(page1, k, "shown")) for k in by},
                       get(page1, "tagloom", "shown"), get(page1, "minimal", "shown"), 1.3,
                       "bare window")

        # 100 small files on the command line, against one 1 MB page.
        folder = tempfile.mkdtemp(prefix="small-", dir=self.b.tmp)
        small = self.page("10K")
        names = []
        for i in range(1, 101):
            names.append(os.path.join(folder, "a%d.html" % i))
            shutil.copyfile(small, names[-1])
        many = {}
        for p in programs:
            if p.key == "minimal":
                continue
            vals = []
            for _ in range(runs):
                r = self.launch(p, names[0], more=names[1:], timeout=60,
                                settings={"Documents": {"OpenInNewTabs": 1}})
                if r is None:
                    break
                self.b.stop(r["proc"])
                if r["shown"] is None:
                    break
                vals.append(r["shown"])
            many[p.key] = statistics.median(vals) if vals else None
        self.ratio_row("100 small files (a1.html ... a100.html) on the command line, tabs on: start to settled",
                       {k: fmt_ms(many.get(k)) if k != "minimal" else "n/a" for k in by},
                       many.get("tagloom"), get(page1, "tagloom", "shown"), 1.5,
                       "Tagloom's 1 MB page")

        # 2 and 4, 3. The machine's limits for the same bytes, beside the program's figures.
        sizes = [("10 MB", "10M"), ("50 MB", "50M"), ("200 MB", "200M")]
        if self.args.quick:
            sizes = [("10 MB", "10M"), ("200 MB", "200M")]
        for label, size in sizes:
            path = self.page(size)
            with open(path, "rb") as f:
                data = f.read()
            text = data.decode("cp1251").encode("utf-8")
            # Ctrl+S against write + fsync + rename of the bytes the save writes.
            limit_folder = tempfile.mkdtemp(prefix="limit-", dir=self.b.tmp)
            os.sync()
            write_ms = self.write_limit(data, limit_folder)
            saves = {}
            for p in programs:
                if p.key == "minimal" or (size == "200M" and p.key != "tagloom"):
                    saves[p.key] = "n/a"
                    continue
                copy = self.copy_page(path, "page.html")
                # The copy's own dirty pages would compete with the save's fsync.
                os.sync()
                r = self.launch(p, copy)
                if r is None or r["shown"] is None:
                    saves[p.key] = "n/a"
                    continue
                proc, wid = r["proc"], r["wid"]
                try:
                    self.focus(wid)
                    self.click_middle(wid)
                    self.keys("x")
                    self.quiet(proc.pid)
                    if p.key == "tagloom":
                        # The machine's figure in the same folder, at the same moment.
                        write_ms = min(write_ms, self.write_limit(data, os.path.dirname(copy)))
                        self.quiet(proc.pid)
                    out = self.probe("save", proc.pid, wid, os.path.dirname(copy), "page.html",
                                     120, "ctrl+s")
                    sv = [l for l in out if l.startswith("saved ")]
                    saves[p.key] = int(sv[0].split()[1]) / 1000 if sv else None
                    if p.key == "tagloom" and sv:
                        # Replace All and Convert Charset in the same window, with the text
                        # just saved.
                        self.round3_commands(proc, wid, label, text)
                    self.quiet(proc.pid)
                finally:
                    self.b.stop(proc)
                shutil.rmtree(os.path.dirname(copy), ignore_errors=True)
            t = saves.get("tagloom")
            self.ratio_row("Ctrl+S of %s after an edit, to the file complete on disk" % label,
                           {k: fmt_ms2(v) if isinstance(v, float) else (v or "n/a")
                            for k, v in saves.items()},
                           t if isinstance(t, float) else None, write_ms, 1.3,
                           "write + fsync + rename of the same bytes")
            if size == "200M" and tag:
                # Opened once, read once: settled against iconv of the same bytes.
                def iconv():
                    subprocess.run(["iconv", "-f", "WINDOWS-1251", "-t", "UTF-8", path],
                                   stdout=subprocess.DEVNULL)
                iconv_ms = self.best_of(iconv)
                empty = self.launch(tag, None)
                if empty:
                    self.b.stop(empty["proc"])
                r = self.launch(tag, path, ping=self.xprobe)
                if r:
                    self.b.stop(r["proc"])
                    opened = r["shown"] - (empty["window"] if empty else 0) if r["shown"] else None
                    pg = r.get("ping")
                    self.ratio_row("200 MB page: open to settled, less the start to an empty window",
                                   self.na_others(programs, fmt_ms2(opened)), opened, iconv_ms, 1.2,
                                   "iconv(1) of the same bytes")
                    wait = int(pg[3]) / 1000 if pg and pg[0] == "ping" else None
                    self.add("round3", "200 MB page: longest wait for a _NET_WM_PING answer while it opens",
                             self.na_others(programs, fmt_ms2(wait)), "≤ 100 ms",
                             None if wait is None else wait <= 100)
            del data, text

        # 5. A key in a 1 MB one-line page.
        if tag:
            r = self.launch(tag, self.page("1M", "line"))
            if r and r["shown"] is not None:
                proc, wid = r["proc"], r["wid"]
                try:
                    self.focus(wid)
                    self.click_middle(wid)
                    self.keys("ctrl+Home")
                    self.quiet(proc.pid)
                    t = self.typing(tag, wid, proc.pid, 10 if self.args.quick else 30)
                    if t:
                        self.add("round3", "1 MB one-line page, caret at its start: key CPU mean / worst",
                                 self.na_others(programs, "%.2f / %.1f ms" % (t["cpu"], t["cpu_max"])),
                                 "≤ 5 ms", t["cpu"] <= 5)
                        self.add("round3", "1 MB one-line page: key to first repaint, median / worst",
                                 self.na_others(programs, "%.1f / %.1f ms" % (t["lat"] or -1, t["lat_max"])),
                                 "≤ 16 ms", t["lat"] is not None and t["lat_max"] <= 16)
                finally:
                    self.b.stop(proc)

        # 6. The keystroke at 50 MB with every new switch on, against all off.
        if tag:
            path = self.page("50M", "mid")
            keys = {}
            for name, settings in (("off", None), ("on", ALL_SWITCHES)):
                r = self.launch(tag, path, settings=settings)
                if r is None or r["shown"] is None:
                    continue
                proc, wid = r["proc"], r["wid"]
                try:
                    self.focus(wid)
                    self.click_middle(wid)
                    self.quiet(proc.pid)
                    if self.to_middle(tag, proc, wid, path):
                        keys[name] = self.typing(tag, wid, proc.pid, 15 if self.args.quick else 40)
                finally:
                    self.b.stop(proc)
            on, off = keys.get("on"), keys.get("off")
            self.ratio_row("Keystroke CPU, 50 MB page, caret in the middle, every switch on (assistance, checking, spelling, tabs)",
                           self.na_others(programs, "%.2f ms (off: %s)" % (
                               on["cpu"], "%.2f ms" % off["cpu"] if off else "n/a") if on else "n/a"),
                           on["cpu"] if on else None, off["cpu"] if off else None, 1.2,
                           "all switches off")

    def round3_commands(self, proc, wid, label, text):
        """Replace All and Convert Charset in Tagloom's window, each against a memcpy of the
        text (its UTF-8, as the editor holds it)."""
        # Into fresh memory (an anonymous mapping made for each copy), as a command that
        # makes the text anew has to: its pages are faulted in on the way. A copy into
        # memory used before is far cheaper on this machine and is shown beside it.
        src = bytearray(text)

        def fresh():
            m = mmap.mmap(-1, len(src))
            m[:] = src
            m.close()
        copy_ms = self.best_of(fresh)
        dst = bytearray(len(src))
        hot_ms = self.best_of(lambda: dst.__setitem__(slice(None), src))
        del src, dst
        base = "copy of the text into fresh memory (hot copy %s)" % fmt_ms2(hot_ms)
        self.focus(wid)
        self.keys("ctrl+F3")
        dlg = self.dialog("Find & Replace")
        if dlg:
            self.focus(dlg)
            self.type_text("href")
            self.keys("Tab")
            self.type_text("link")
            self.quiet(proc.pid)
            out = self.probe("act", proc.pid, wid, 300, self.button(dlg, 2520, 1080, 1215, 375))
            a = [l for l in out if l.startswith("act ")]
            ms = int(a[0].split()[2]) / 1000 if a else None
            self.ratio_row("Replace All \"href\"→\"link\", %s: click to text shown" % label,
                           {"tagloom": fmt_ms2(ms)}, ms, copy_ms, 3, base)
            self.keys("Escape")
            self.quiet(proc.pid)
        self.focus(wid)
        self.click_middle(wid)
        self.quiet(proc.pid)
        out = self.probe("act", proc.pid, wid, 300, "alt+o", "Down", "Right", "Return")
        a = [l for l in out if l.startswith("act ")]
        ms = int(a[0].split()[2]) / 1000 if a else None
        self.ratio_row("Convert Charset (Windows-1251 --> KOI-8R), %s: Enter to text shown" % label,
                       {"tagloom": fmt_ms2(ms)}, ms, copy_ms, 3, base)
        self.quiet(proc.pid)

    def note(self, text):
        self.b.note(text)

    def print_table(self, programs):
        out = ["", "End to end through the window (load: %s)" % self.load, "",
               "| Measure | " + " | ".join(p.label for p in programs) + " | Target for Tagloom |",
               "|---" * (len(programs) + 2) + "|"]
        for group, measure, values, target, ok in self.rows:
            mark = "" if ok is None else (" ✔" if ok else " ✘")
            if "*" in values:
                cells = [values["*"]] + ["" for _ in programs[1:]]
            else:
                cells = [values.get(p.key, "n/a") for p in programs]
            out.append("| %s | %s | %s |" % (measure, " | ".join(cells), (target or "") + mark))
        print("\n".join(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", default=os.path.join(HERE, "..", "..", "build", "bin"))
    ap.add_argument("--runs", type=int, default=5, help="starts per program for start-up")
    ap.add_argument("--open-runs", type=int, default=3, help="runs per page size")
    ap.add_argument("--keys", type=int, default=100)
    ap.add_argument("--display", default=":20")
    ap.add_argument("--timeout", type=int, default=300,
                    help="seconds to wait for a window, and then for quiet")
    ap.add_argument("--only", default="",
                    help="comma-separated programs (tagloom,minimal,featherpad,geany) and/or "
                         "groups (%s); none named: all of them" % ",".join(GROUPS))
    ap.add_argument("--perf", default="",
                    help="folder: record one more Replace All under perf and keep its report")
    ap.add_argument("--quick", action="store_true", help="one run each, 30 keys")
    ap.add_argument("--shots", default="", help="folder for screenshots after typing")
    ap.add_argument("--no-micro", action="store_true", help="skip bench_search/bench_leanpage")
    ap.add_argument("--pages", default="1,10,50", help="page sizes to open, in MB")
    ap.add_argument("--no-keys", action="store_true", help="skip the keystroke runs")
    args = ap.parse_args()
    if args.quick:
        args.runs = args.open_runs = 1
        args.keys = 30
    b = Bench(args)
    for tool in ("Xvfb", "xdotool", "xdpyinfo"):
        if not shutil.which(tool):
            sys.exit("%s is not installed (bench/suite/setup.sh installs it)" % tool)
    if not os.path.exists(b.mapwait):
        sys.exit("%s is missing: configure with -DTAGLOOM_BUILD_BENCH=ON and build" % b.mapwait)

    programs = [
        Program("tagloom", "Tagloom", [os.path.join(b.bin, "tagloom")], "Tagloom"),
        Program("minimal", "minimal QScintilla", [os.path.join(b.bin, "bench_suite_minimal")],
                "Minimal QScintilla"),
        Program("featherpad", "FeatherPad", ["featherpad"], "FeatherPad"),
        Program("geany", "Geany", ["geany"], "Geany"),
    ]
    wanted = [w for w in args.only.split(",") if w]
    unknown = [w for w in wanted if w not in GROUPS and w not in [p.key for p in programs]]
    if unknown:
        sys.exit("--only: unknown %s" % ",".join(unknown))
    groups = [g for g in GROUPS if g in wanted] or list(GROUPS)
    if any(w not in GROUPS for w in wanted):
        programs = [p for p in programs if p.key in wanted]
    if args.perf:
        os.makedirs(args.perf, exist_ok=True)
    window_groups = [g for g in groups if g != "classic"]
    if window_groups and not os.path.exists(os.path.join(b.bin, "bench_suite_xprobe")):
        sys.exit("bench_suite_xprobe is missing: install libxdamage-dev and libxtst-dev "
                 "(bench/suite/setup.sh), configure again and build")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    res = {p.key: {} for p in programs}
    when = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    commit = subprocess.run(["git", "-C", HERE, "log", "-1", "--format=%h %s"],
                            capture_output=True, text=True).stdout.strip()
    load = lambda: open("/proc/loadavg").read().split()[:3]
    wb = WindowBench(b, args)
    load_start = load()
    try:
        b.start_servers()
        if window_groups:
            for g in window_groups:
                print("== group %s" % g, file=sys.stderr)
                getattr(wb, "group_" + g)([p for p in programs if p.available()])
        if "classic" in groups:
            b.make_pages()
        for p in programs if "classic" in groups else ():
            if not p.available():
                b.note("%s is not installed" % p.label)
                continue
            print("== %s" % p.label, file=sys.stderr)
            res[p.key]["start"] = b.repeat(p, None, args.runs)
            print("   start %s" % res[p.key]["start"], file=sys.stderr)
            for label in ["%s MB" % n for n in args.pages.split(",") if n]:
                runs = args.open_runs if label != "50 MB" else max(1, min(args.open_runs, 2))
                res[p.key][label] = b.repeat(p, b.pages[label], runs)
                print("   %s %s" % (label, res[p.key][label]), file=sys.stderr)
            for label in () if args.no_keys else ("10 KB", "10 MB"):
                res[p.key]["key " + label] = b.keystrokes(p, b.pages[label], args.keys)
                print("   keys %s %s" % (label, res[p.key]["key " + label]), file=sys.stderr)
        micro_env = dict(b.env, QT_QPA_PLATFORM="offscreen")
        micro_env.pop("DISPLAY", None)
        search_out = leanpage_out = keystroke_out = None
        if not args.no_micro and "classic" in groups:
            print("== micro-benchmarks", file=sys.stderr)
            search_out = run_micro(os.path.join(b.bin, "bench_search"), ["3"], micro_env)
            leanpage_out = run_micro(os.path.join(b.bin, "bench_leanpage"), ["50", "3"], micro_env)
            keystroke_out = run_micro(os.path.join(b.bin, "bench_keystroke"), [], micro_env)
    finally:
        b.stop_servers()

    wb.load = "load average %s at the start, %s at the end, %d CPUs" % (
        " ".join(load_start), " ".join(load()), os.cpu_count())
    if "classic" in groups:
        print_table(programs, res, args, when, commit, search_out, leanpage_out, b.log,
                    keystroke_out)
    if window_groups:
        wb.print_table([p for p in programs if p.available()])
    for name, text in (("bench_search", search_out), ("bench_leanpage", leanpage_out),
                       ("bench_keystroke", keystroke_out)):
        if text:
            print("\n%s:\n```\n%s```" % (name, text))


def cell(res, key, field, what):
    r = res.get(key, {}).get(what)
    if r is None:
        return None
    return r[field] if isinstance(r, dict) else r


def print_table(programs, res, args, when, commit, search_out, leanpage_out, log,
                keystroke_out=None):
    keys = [p.key for p in programs]
    fp = lambda what, field="shown": cell(res, "featherpad", field, what)
    out = []
    out.append("Measured %s on %s (%d CPUs), commit %s. Median of %d starts, %d opens per "
               "page (50 MB: up to 2), %d keys." % (
                   when, os.uname().nodename, os.cpu_count(), commit or "?", args.runs,
                   args.open_runs, args.keys))
    out.append("")
    out.append("| Measure | " + " | ".join(p.label for p in programs) + " | Target for Tagloom |")
    out.append("|---" * (len(programs) + 2) + "|")

    def target_time(what, share, field="shown"):
        base = fp(what, field)
        if base is None:
            return None
        t = cell(res, "tagloom", field, what)
        if t is None and (res.get("tagloom", {}).get(what) or {}).get("over"):
            t = float("inf")
        mark = "" if t is None else (" ✔" if t <= base * share else " ✘")
        return "≤ %s (FeatherPad%s)%s" % (fmt_ms(base * share), "" if share == 1 else " × %.2g" % share, mark)

    def row(name, values, target=""):
        out.append("| %s | %s | %s |" % (name, " | ".join(values), target or ""))

    row("Start to main window", [fmt_ms(cell(res, k, "window", "start")) for k in keys],
        target_time("start", 1, "window"))
    def shown(k, what):
        r = res.get(k, {}).get(what)
        if r and r.get("shown") is None and r.get("over"):
            return "> %s (busy)" % fmt_ms(r["over"])
        return fmt_ms(cell(res, k, "shown", what))
    row("Start, settled", [shown(k, "start") for k in keys])
    for label, share in (("1 MB", None), ("10 MB", 0.25), ("50 MB", 1 / 3)):
        row("Open %s page: window" % label, [fmt_ms(cell(res, k, "window", label)) for k in keys])
        row("Open %s page: text shown" % label, [shown(k, label) for k in keys],
            target_time(label, share) if share else "")
    k10 = {k: cell(res, k, None, "key 10 KB") for k in keys}
    k10m = {k: cell(res, k, None, "key 10 MB") for k in keys}
    row("Keystroke CPU, 10 KB page", [fmt_key(k10[k]) for k in keys])
    row("Keystroke CPU, 10 MB page", [fmt_key(k10m[k]) for k in keys])
    ratio = {k: (k10m[k] / k10[k] if k10[k] and k10m[k] else None) for k in keys}
    t = ratio.get("tagloom")
    row("Keystroke 10 MB / 10 KB", ["n/a" if ratio[k] is None else "%.1f×" % ratio[k] for k in keys],
        "≤ 2×" + ("" if t is None else (" ✔" if t <= 2 else " ✘")))
    mem = cell(res, "tagloom", "hwm", "50 MB")
    row("Peak memory (VmHWM), 50 MB page", [fmt_mb(cell(res, k, "hwm", "50 MB")) for k in keys],
        "< 350 MB" + ("" if not mem else (" ✔" if mem / 1024 < 350 else " ✘")))
    row("Peak memory (VmHWM), 10 MB page", [fmt_mb(cell(res, k, "hwm", "10 MB")) for k in keys])

    # Micro-benchmarks: Tagloom only.
    blank = ["" for _ in keys[1:]]

    def micro_row(name, value, target=""):
        if keys and keys[0] == "tagloom":
            row(name, [value] + blank, target)
        else:
            out_micro.append("| %s | %s | %s |" % (name, value, target))
    out_micro = []
    # bench_search prints one row per measure: "name   1MB-figure   10MB-figure   ratio".
    found = False
    for line in (search_out or "").splitlines():
        m = re.match(r"^((?:Replace All|Charset)\S*(?: \S+)*?)\s{2,}([\d.]+)\s+([\d.]+)\s", line)
        if m:
            found = True
            micro_row("%s, 10 MB (bench_search)" % m.group(1), fmt_ms(float(m.group(3))))
    if not found:
        micro_row("Replace All and charset conversion, 10 MB (bench_search)", "n/a")
    lo = leanpage_out and re.search(r"Optimize, lines joined directly:\s+median ([\d.]+)", leanpage_out)
    lb = leanpage_out and re.search(r"plain line-by-line read \(lines decoded to text\): median ([\d.]+)", leanpage_out)
    micro_row("Leanpage Optimize, 50 MB (bench_leanpage)", fmt_ms(float(lo.group(1))) if lo else "n/a",
              ("%.2f× a plain line read (%s); limit 3×" % (float(lo.group(1)) / float(lb.group(1)), fmt_ms(float(lb.group(1)))))
              if lo and lb else "")
    print("\n".join(out + out_micro))
    print()
    print("Window: process start to the main window mapped. Text shown: until the program's "
          "CPU use stops (quiet for %d ms, not counted) after its window is mapped. "
          "Keystroke CPU: CPU time per \"x\" key over the keys, less idle CPU. Peak memory: "
          "VmHWM when the text is shown. n/a: not installed, not built, or no result." % (QUIET * 1000))
    print("Keystrokes are measured here (xdotool through XTEST, CPU time from /proc); "
          + ("bench_keystroke's own figures follow below." if keystroke_out else
             "bench_keystroke is not built, so it is not used.")
          + " Replace All, charset conversion and Leanpage rows come from bench_search and "
          "bench_leanpage when they are built (n/a otherwise).")
    if log:
        print()
        for line in log:
            print("- " + line)


if __name__ == "__main__":
    main()
