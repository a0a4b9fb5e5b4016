// Times what a user sees of one program's window: it presses keys through XTEST and
// watches the window's repaints through the DAMAGE extension (the X server reports every
// rectangle the program draws into the window), the program's CPU time through
// /proc/PID/task/*/schedstat, and, for a save, the folder through inotify.
//
//   bench_suite_xprobe keys PID WID N GAP-MS KEY
//       N presses of KEY, GAP-MS apart once the previous one has settled. One line each:
//       key <last-repaint-us> <cpu-us> <first-repaint-us>     (-1: no repaint)
//       timeout                          (a key not settled within 2 s; the last line)
//   bench_suite_xprobe act PID WID TIMEOUT-S KEY...
//       Presses the keys in turn (each settles first); the last one is timed:
//       act <first-repaint-us> <last-repaint-us> <settled-us> <cpu-us>
//   bench_suite_xprobe save PID WID DIR NAME TIMEOUT-S KEY
//       Presses KEY and waits until DIR/NAME is complete on disk: renamed into place
//       (IN_MOVED_TO) or written in place and closed (IN_CLOSE_WRITE):
//       saved <us> <event>
//   bench_suite_xprobe ping WID INTERVAL-MS
//       Sends _NET_WM_PING to WID every INTERVAL-MS until stdin ends, and prints
//       ping <sent> <answered> <longest-wait-us> <longest-gap-us>
//       where a wait runs from a ping to its answer (an unanswered ping counts until the
//       end) and a gap is the longest time without any answer.
// KEY is an X key name with optional modifiers: x, Return, ctrl+s, alt+a, ctrl+End; or
// click@X,Y: a left click at root coordinates X,Y (timed from the release).
// "Settled": no repaint and no busy interface thread (over 10 % of a 2 ms poll) for QUIET
// ms (50 for keys, 300 for act; env BENCH_QUIET_MS overrides). The CPU figures count every
// thread.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace {
long long nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

long long cpuNs(int pid)
{
    char dir[64];
    std::snprintf(dir, sizeof dir, "/proc/%d/task", pid);
    DIR *d = opendir(dir);
    if (!d)
        return -1;
    long long total = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::string path = std::string(dir) + "/" + e->d_name + "/schedstat";
        if (FILE *f = std::fopen(path.c_str(), "r")) {
            long long v = 0;
            if (std::fscanf(f, "%lld", &v) == 1)
                total += v;
            std::fclose(f);
        }
    }
    closedir(d);
    return total;
}

/** CPU time of the program's main thread (its interface thread), in nanoseconds. */
long long mainThreadCpuNs(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, pid);
    long long v = -1;
    if (FILE *f = std::fopen(path, "r")) {
        if (std::fscanf(f, "%lld", &v) != 1)
            v = -1;
        std::fclose(f);
    }
    return v;
}

struct Watch {
    Display *d = nullptr;
    Window win = 0;
    int pid = 0;
    int damageEvent = 0;
    long long firstDamage = 0, lastDamage = 0;

    /** Reads pending events; records damage on the window. */
    void drain()
    {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damageEvent + XDamageNotify) {
                const long long t = nowNs();
                if (!firstDamage)
                    firstDamage = t;
                lastDamage = t;
            }
        }
    }

    /** Waits until neither a repaint nor a busy interface thread has been seen for
     *  quietNs, or timeout. Returns the end of the last busy interval or repaint (at least
     *  since). Only the main thread counts: work a program hands to other threads (a
     *  journal written in the background) shows nothing, and while it ran the caret's
     *  blinking would count as repaints. */
    long long settle(long long since, long long quietNs, long long timeoutNs)
    {
        long long lastBusy = since;
        long long prevCpu = mainThreadCpuNs(pid), prevT = nowNs();
        const int fd = ConnectionNumber(d);
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 2);
            drain();
            const long long t = nowNs(), c = mainThreadCpuNs(pid);
            if (c < 0)
                return -1;
            if (c - prevCpu > (t - prevT) / 10)
                lastBusy = t;
            prevCpu = c;
            prevT = t;
            const long long last = lastDamage > lastBusy ? lastDamage : lastBusy;
            if (t - last >= quietNs)
                return last;
            if (t - since > timeoutNs)
                return -1;
        }
    }
};

bool sendKey(Display *d, const std::string &action)
{
    int x = 0, y = 0;
    if (std::sscanf(action.c_str(), "click@%d,%d", &x, &y) == 2) {
        // A button's click: a mnemonic would hold the button down for 100 ms first.
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XSync(d, False);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
        return true;
    }
    std::vector<KeyCode> codes;
    size_t start = 0;
    while (start <= action.size()) {
        size_t plus = action.find('+', start);
        if (plus == start) // a "+" key itself
            plus = action.find('+', start + 1);
        std::string part = action.substr(start, plus == std::string::npos ? std::string::npos
                                                                          : plus - start);
        if (part == "ctrl")
            part = "Control_L";
        else if (part == "alt")
            part = "Alt_L";
        else if (part == "shift")
            part = "Shift_L";
        const KeySym sym = XStringToKeysym(part.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!code) {
            std::fprintf(stderr, "unknown key %s\n", part.c_str());
            return false;
        }
        codes.push_back(code);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    for (KeyCode c : codes)
        XTestFakeKeyEvent(d, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XFlush(d);
    return true;
}

long long quietFromEnv(long long fallbackMs)
{
    const char *q = std::getenv("BENCH_QUIET_MS");
    return (q ? std::atoll(q) : fallbackMs) * 1000000LL;
}

int ping(Display *d, Window win, int intervalMs)
{
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window for structure listeners (Qt sends it for
    // StructureNotify, GTK for SubstructureNotify), as a window manager hears it.
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom netPing = XInternAtom(d, "_NET_WM_PING", False);
    Atom *list = nullptr;
    int n = 0;
    bool supported = false;
    if (XGetWMProtocols(d, win, &list, &n)) {
        for (int i = 0; i < n; ++i)
            supported = supported || list[i] == netPing;
        XFree(list);
    }
    if (!supported) {
        std::printf("noping\n");
        return 1;
    }
    std::vector<long long> sentAt;
    long long answered = 0, longestWait = 0, longestGap = 0;
    long long lastAnswer = nowNs(), next = nowNs();
    size_t oldest = 0; // pings are answered in order
    const int fd = ConnectionNumber(d);
    bool stdinOpen = true;
    while (stdinOpen) {
        long long t = nowNs();
        if (t >= next) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = win;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(netPing);
            e.xclient.data.l[1] = static_cast<long>(sentAt.size() + 1); // its number
            e.xclient.data.l[2] = static_cast<long>(win);
            XSendEvent(d, win, False, NoEventMask, &e);
            XFlush(d);
            sentAt.push_back(t);
            next += intervalMs * 1000000LL;
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {0, POLLIN, 0}};
        const int wait = static_cast<int>((next - nowNs()) / 1000000);
        poll(p, 2, wait > 0 ? wait : 0);
        if (p[1].revents) {
            char buf[256];
            if (read(0, buf, sizeof buf) <= 0)
                stdinOpen = false;
        }
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != ClientMessage || static_cast<Atom>(e.xclient.data.l[0]) != netPing)
                continue;
            const long long at = nowNs();
            const size_t number = static_cast<size_t>(e.xclient.data.l[1]);
            for (; oldest < number && oldest < sentAt.size(); ++oldest) {
                if (at - sentAt[oldest] > longestWait)
                    longestWait = at - sentAt[oldest];
                ++answered;
            }
            if (at - lastAnswer > longestGap)
                longestGap = at - lastAnswer;
            lastAnswer = at;
        }
    }
    const long long end = nowNs();
    if (oldest < sentAt.size() && end - sentAt[oldest] > longestWait)
        longestWait = end - sentAt[oldest];
    if (end - lastAnswer > longestGap)
        longestGap = end - lastAnswer;
    std::printf("ping %zu %lld %lld %lld\n", sentAt.size(), answered, longestWait / 1000,
                longestGap / 1000);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: see the comment at the top of xprobe.cpp\n");
        return 2;
    }
    const std::string mode = argv[1];
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    if (mode == "ping" && argc == 4)
        return ping(d, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]));

    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    Watch w;
    w.d = d;
    w.pid = std::atoi(argv[2]);
    w.win = std::strtoul(argv[3], nullptr, 0);
    w.damageEvent = damageEvent;
    XDamageCreate(d, w.win, XDamageReportRawRectangles);
    XSync(d, False);
    w.drain();

    if (mode == "keys" && argc == 7) {
        const int n = std::atoi(argv[4]);
        const long long gap = std::atoll(argv[5]) * 1000000LL;
        const long long quiet = quietFromEnv(50);
        for (int i = 0; i < n; ++i) {
            w.firstDamage = w.lastDamage = 0;
            const long long c0 = cpuNs(w.pid), t0 = nowNs();
            if (!sendKey(d, argv[6]))
                return 2;
            const long long end = w.settle(t0, quiet, 2000000000LL);
            if (end < 0) {
                std::printf("timeout\n"); // not settled within 2 s
                return 1;
            }
            const long long c1 = cpuNs(w.pid);
            // The idle time of the quiet period is not the key's; a busy program's idle
            // rate is near nothing, so the CPU from key to quiet is its cost.
            std::printf("key %lld %lld %lld\n", w.firstDamage ? (w.lastDamage - t0) / 1000 : -1,
                        (c1 - c0) / 1000, w.firstDamage ? (w.firstDamage - t0) / 1000 : -1);
            std::fflush(stdout);
            const long long wake = nowNs() + gap;
            while (nowNs() < wake) {
                usleep(1000);
                w.drain();
            }
        }
        return 0;
    }
    if (mode == "act" && argc >= 6) {
        const long long timeout = static_cast<long long>(std::atof(argv[4]) * 1e9);
        const long long quiet = quietFromEnv(300);
        for (int i = 5; i < argc; ++i) {
            w.firstDamage = w.lastDamage = 0;
            const long long c0 = cpuNs(w.pid), t0 = nowNs();
            if (!sendKey(d, argv[i]))
                return 2;
            const long long end = w.settle(t0, i + 1 < argc ? 150000000LL : quiet, timeout);
            if (end < 0) {
                std::printf("timeout\n");
                return 1;
            }
            if (i + 1 == argc)
                std::printf("act %lld %lld %lld %lld\n",
                            w.firstDamage ? (w.firstDamage - t0) / 1000 : -1,
                            w.lastDamage ? (w.lastDamage - t0) / 1000 : -1, (end - t0) / 1000,
                            (cpuNs(w.pid) - c0) / 1000);
        }
        return 0;
    }
    if (mode == "save" && argc == 8) {
        const std::string name = argv[5];
        const long long timeout = static_cast<long long>(std::atof(argv[6]) * 1e9);
        const int in = inotify_init1(IN_NONBLOCK);
        if (in < 0 || inotify_add_watch(in, argv[4], IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            std::perror("inotify");
            return 2;
        }
        const long long t0 = nowNs();
        if (!sendKey(d, argv[7]))
            return 2;
        for (;;) {
            pollfd p{in, POLLIN, 0};
            poll(&p, 1, 10);
            w.drain();
            alignas(inotify_event) char buf[8192];
            const ssize_t got = read(in, buf, sizeof buf);
            for (ssize_t off = 0; got > 0 && off < got;) {
                auto *e = reinterpret_cast<inotify_event *>(buf + off);
                if (e->len && name == e->name) {
                    std::printf("saved %lld %s\n", (nowNs() - t0) / 1000,
                                (e->mask & IN_MOVED_TO) ? "renamed" : "written");
                    return 0;
                }
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
            if (nowNs() - t0 > timeout) {
                std::printf("timeout\n");
                return 1;
            }
        }
    }
    std::fprintf(stderr, "bad arguments\n");
    return 2;
}
