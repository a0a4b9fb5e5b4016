// Waits for a top-level window whose title holds a given text to be mapped, and prints
// the CLOCK_MONOTONIC time (nanoseconds) at which the X server reported it.
//   bench_suite_mapwait [--min-size WxH] [--or TITLE-PART]... TITLE-PART [timeout-seconds]
// --min-size skips smaller windows with the same title, such as a splash screen; --or
// accepts another title too (a program that shows only the file's path, say).
// It selects the root window's structure events before saying "ready" on stdout, so a
// program started after that line cannot map its window unseen. Output, one line:
//   mapped <monotonic-ns> <window-id> <title>     (exit 0)
//   timeout                                         (exit 1)
// Without a window manager every top-level window is a child of the root; with one, the
// frame is the child, so windows further down are looked at too.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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
} // windows vanish under us

std::string title(Display *d, Window w)
{
    static Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    static Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, netName, 0, 4096, False, utf8, &type, &format, &count, &after,
                           &data)
            == Success
        && data) {
        out.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        if (!out.empty())
            return out;
    }
    char *name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

bool viewableAndLarge(Display *d, Window w, int minWidth, int minHeight)
{
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width >= minWidth
        && a.height >= minHeight;
}

std::vector<std::string> alternatives; // --or

/** The window or one of its descendants (a managed client in a frame) with the title. */
Window matching(Display *d, Window w, const char *part, int depth = 0)
{
    const std::string t = title(d, w);
    if (t.find(part) != std::string::npos)
        return w;
    for (const std::string &alt : alternatives)
        if (t.find(alt) != std::string::npos)
            return w;
    if (depth >= 2)
        return 0;
    Window root, parent, *kids = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = matching(d, kids[i], part, depth + 1);
        if (kids)
            XFree(kids);
    }
    return found;
}
} // namespace

int main(int argc, char **argv)
{
    int minWidth = 0, minHeight = 0;
    int arg = 1;
    if (argc > 2 && std::strcmp(argv[1], "--min-size") == 0) {
        if (std::sscanf(argv[2], "%dx%d", &minWidth, &minHeight) != 2) {
            std::fprintf(stderr, "--min-size wants WxH\n");
            return 2;
        }
        arg = 3;
    }
    while (argc > arg + 1 && std::strcmp(argv[arg], "--or") == 0) {
        alternatives.push_back(argv[arg + 1]);
        arg += 2;
    }
    if (argc <= arg) {
        std::fprintf(
            stderr,
            "usage: %s [--min-size WxH] [--or TITLE-PART]... TITLE-PART [timeout-seconds]\n",
            argv[0]);
        return 2;
    }
    const char *part = argv[arg];
    const double timeout = argc > arg + 1 ? std::atof(argv[arg + 1]) : 60.0;
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<Window> mapped; // top-level windows seen mapped, whose title may come later
    const long long deadline = nowNs() + static_cast<long long>(timeout * 1e9);
    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            const long long at = nowNs();
            Window candidate = 0;
            if (e.type == CreateNotify) {
                // Title changes are seen from creation on.
                XSelectInput(d, e.xcreatewindow.window, PropertyChangeMask);
            } else if (e.type == MapNotify && e.xmap.event == root) {
                mapped.insert(e.xmap.window);
                XSelectInput(d, e.xmap.window, PropertyChangeMask | SubstructureNotifyMask);
                candidate = e.xmap.window;
            } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
                mapped.erase(e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window);
            } else if (e.type == PropertyNotify && mapped.count(e.xproperty.window)) {
                candidate = e.xproperty.window;
            } else if (e.type == ConfigureNotify && mapped.count(e.xconfigure.window)) {
                candidate = e.xconfigure.window; // grown to full size after mapping
            }
            if (candidate) {
                const Window w = matching(d, candidate, part);
                if (w && viewableAndLarge(d, w, minWidth, minHeight)) {
                    std::printf("mapped %lld 0x%lx %s\n", at, w, title(d, w).c_str());
                    std::fflush(stdout);
                    XCloseDisplay(d);
                    return 0;
                }
            }
        }
        const long long left = deadline - nowNs();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left / 1000000 + 1));
    }
    std::printf("timeout\n");
    XCloseDisplay(d);
    return 1;
}
