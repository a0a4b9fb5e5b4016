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
"""
import argparse
import glob
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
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
    def launch(self, prog, page=None, timeout=None):
        """Starts prog (with a page), waits for the window and for quiet. Returns a dict
        with window/shown in ms, the running process and its window id; or None."""
        timeout = timeout or self.args.timeout
        env = self.fresh_env()
        waiter = subprocess.Popen([self.mapwait, "--min-size", MIN_SIZE, prog.title,
                                   str(timeout)], stdout=subprocess.PIPE, text=True, env=env)
        if waiter.stdout.readline().strip() != "ready":
            waiter.kill()
            return None
        argv = prog.argv + prog.extra_args + ([page] if page else [])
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
        settled = wait_quiet(proc.pid, mapped, timeout)
        if settled is None:
            self.note("%s%s: still busy %d s after its window was mapped" % (
                prog.label, " with " + os.path.basename(page) if page else "", timeout))
            hwm = status_kb(proc.pid, "VmHWM")
            self.stop(proc)
            return {"window": (mapped - t0) / 1e6, "shown": None, "hwm": hwm, "proc": proc,
                    "wid": line[2], "over": (now_ns() - t0) / 1e6}
        if self.args.shots:
            name = "%s-open-%s.png" % (prog.key, os.path.getsize(page) if page else 0)
            subprocess.run(["import", "-window", "root", os.path.join(self.args.shots, name)],
                           env=self.env)
        return {"window": (mapped - t0) / 1e6, "shown": (settled - t0) / 1e6,
                "hwm": status_kb(proc.pid, "VmHWM"), "proc": proc, "wid": line[2]}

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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bin", default=os.path.join(HERE, "..", "..", "build", "bin"))
    ap.add_argument("--runs", type=int, default=5, help="starts per program for start-up")
    ap.add_argument("--open-runs", type=int, default=3, help="runs per page size")
    ap.add_argument("--keys", type=int, default=100)
    ap.add_argument("--display", default=":20")
    ap.add_argument("--timeout", type=int, default=300,
                    help="seconds to wait for a window, and then for quiet")
    ap.add_argument("--only", default="", help="comma-separated: tagloom,minimal,featherpad,geany")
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
    if args.only:
        wanted = args.only.split(",")
        programs = [p for p in programs if p.key in wanted]
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    res = {p.key: {} for p in programs}
    when = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    commit = subprocess.run(["git", "-C", HERE, "log", "-1", "--format=%h %s"],
                            capture_output=True, text=True).stdout.strip()
    try:
        b.start_servers()
        b.make_pages()
        for p in programs:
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
        if not args.no_micro:
            print("== micro-benchmarks", file=sys.stderr)
            search_out = run_micro(os.path.join(b.bin, "bench_search"), ["3"], micro_env)
            leanpage_out = run_micro(os.path.join(b.bin, "bench_leanpage"), ["50", "3"], micro_env)
            keystroke_out = run_micro(os.path.join(b.bin, "bench_keystroke"), [], micro_env)
    finally:
        b.stop_servers()

    print_table(programs, res, args, when, commit, search_out, leanpage_out, b.log,
                keystroke_out)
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
