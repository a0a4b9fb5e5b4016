// QScintilla's text buffer on large texts, as the editor uses it (a document without
// styles, no undo collection, no change notifications after the fact):
//   insert   SCI_ALLOCATE, then SIZE MB of HTML lines (LF, CR LF) into the empty document in
//            one piece and in 4 MB pieces (a CR LF cut at some piece edges), against a
//            memcpy of the bytes into new memory (and into memory in use)
//   allocate SCI_ALLOCATE of SIZE MB on an empty document: time, pages touched
//   longline a key typed in the middle of one line of SIZE MB in a shown widget, with its
//            repaint: the line in one style, and cut into style runs of 64 bytes (as the
//            editor's long-line mode does, the key extending its run); wall and CPU time
//
//   bench_scintilla [insert|allocate|longline|all] [SIZE_MB ...] [--runs N]
//   (defaults: all, 10 50 200, 3 runs; prints the median of the runs; longline is not part
//   of all, and wants a display: run it under Xvfb)
#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using B = QsciScintillaBase;

long send(B &sci, unsigned int message, qint64 wParam = 0, qint64 lParam = 0)
{
    return sci.SendScintilla(message, static_cast<unsigned long>(wParam),
                             static_cast<long>(lParam));
}

// The editor's document: no styles, no undo collection, told only before changes.
std::unique_ptr<B> makeField()
{
    auto sci = std::make_unique<B>();
    const long doc = send(*sci, B::SCI_CREATEDOCUMENT, 0, B::SC_DOCUMENTOPTION_STYLES_NONE);
    sci->SendScintilla(B::SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void *>(doc));
    sci->SendScintilla(B::SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void *>(doc));
    send(*sci, B::SCI_SETUNDOCOLLECTION, 0);
    send(*sci, B::SCI_SETMODEVENTMASK, B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE);
    return sci;
}

QByteArray makeText(qsizetype bytes, const char *eol)
{
    const QByteArray parts[] = {
        QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p>").toUtf8(),
        QByteArray("  <li><a href=\"page.html\">The quick brown fox</a></li>"),
        QByteArray("<td>x</td>"),
        QByteArray(),
    };
    QByteArray out;
    out.reserve(bytes + 256);
    for (int i = 0; out.size() < bytes; ++i)
        out += parts[i % 4] + eol;
    out.truncate(bytes);
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void appendPiece(B &sci, const char *data, qsizetype length)
{
    sci.SendScintilla(B::SCI_APPENDTEXT, static_cast<unsigned long>(length), data);
}

void benchInsert(qsizetype megabytes, int runs)
{
    const qsizetype bytes = megabytes * 1024 * 1024;
    for (const char *eol : {"\n", "\r\n"}) {
        const QByteArray text = makeText(bytes, eol);
        std::vector<double> warmMs, freshMs, oneMs, piecesMs;
        for (int run = 0; run < runs; ++run) {
            {
                // A copy into memory in use, and into memory just allocated (its pages
                // faulted in by the copy, as a document's new buffer is).
                std::unique_ptr<char[]> target(new char[text.size()]);
                std::memset(target.get(), 1, text.size());
                QElapsedTimer t;
                t.start();
                std::memcpy(target.get(), text.constData(), text.size());
                warmMs.push_back(t.nsecsElapsed() / 1e6);
                t.start();
                std::unique_ptr<char[]> fresh(new char[text.size()]);
                std::memcpy(fresh.get(), text.constData(), text.size());
                freshMs.push_back(t.nsecsElapsed() / 1e6);
                if (target[text.size() / 2] != fresh[text.size() / 2])
                    std::printf("copy failed\n");
            }
            // Room made first, as the editor does before a whole-text write; timed with the
            // insertion, since that is where the room's pages are first written.
            for (bool pieces : {false, true}) {
                auto sci = makeField();
                const qsizetype piece = pieces ? 4 * 1024 * 1024 + 1
                                               : text.size(); // odd: cuts split CR LF
                QElapsedTimer t;
                t.start();
                send(*sci, B::SCI_ALLOCATE, text.size() + (1 << 20));
                for (qsizetype at = 0; at < text.size(); at += piece)
                    appendPiece(*sci, text.constData() + at, std::min(piece, text.size() - at));
                (pieces ? piecesMs : oneMs).push_back(t.nsecsElapsed() / 1e6);
                if (send(*sci, B::SCI_GETLENGTH) != text.size())
                    std::printf("insert failed\n");
            }
        }
        const double copy = median(freshMs);
        std::printf("insert %4lld MB %-4s memcpy %7.1f ms (warm %7.1f)  room + one piece %7.1f ms "
                    "(%5.1fx)  room + 4 MB pieces %7.1f ms (%5.1fx)\n",
                    static_cast<long long>(megabytes), eol[0] == '\r' ? "CRLF" : "LF", copy,
                    median(warmMs), median(oneMs), median(oneMs) / copy, median(piecesMs),
                    median(piecesMs) / copy);
        std::fflush(stdout);
    }
}

void benchAllocate(qsizetype megabytes, int runs)
{
    const qsizetype bytes = megabytes * 1024 * 1024;
    std::vector<double> ms, pages;
    for (int run = 0; run < runs; ++run) {
        auto sci = makeField();
        const long faultsBefore = minorFaults();
        QElapsedTimer t;
        t.start();
        send(*sci, B::SCI_ALLOCATE, bytes);
        ms.push_back(t.nsecsElapsed() / 1e6);
        pages.push_back(double(minorFaults() - faultsBefore));
    }
    std::printf("allocate %4lld MB  %8.2f ms  %8.0f pages touched (%.1f MB)\n",
                static_cast<long long>(megabytes), median(ms), median(pages),
                median(pages) * 4096 / (1024.0 * 1024.0));
    std::fflush(stdout);
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void benchLongLine(qsizetype megabytes, int runs, bool styleRuns)
{
    QByteArray line = makeText(megabytes << 20, " ");
    std::vector<double> wall, cpu, layout;
    for (int r = 0; r < runs; ++r) {
        B sci;
        sci.resize(800, 600);
        send(sci, B::SCI_SETCODEPAGE, B::SC_CP_UTF8);
        // As the editor: QScintilla's accessibility counts the characters up to every
        // insertion it is told of
        send(sci, B::SCI_SETMODEVENTMASK, B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE);
        sci.show();
        QApplication::processEvents();
        sci.SendScintilla(B::SCI_SETTEXT, line.constData());
        if (styleRuns) {
            const long length = send(sci, B::SCI_GETLENGTH);
            std::vector<char> styles(length);
            for (long i = 0; i < length; ++i)
                styles[i] = char((i / 64) % 2);
            send(sci, B::SCI_STARTSTYLING, 0);
            sci.SendScintilla(B::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                              styles.data());
        }
        send(sci, B::SCI_GOTOPOS, send(sci, B::SCI_GETLENGTH) / 2);
        sci.viewport()->repaint();
        QApplication::processEvents();
        for (int k = 0; k < 10; ++k) {
            QElapsedTimer t;
            t.start();
            const double c = cpuMs();
            const long at = send(sci, B::SCI_GETCURRENTPOS);
            sci.SendScintilla(B::SCI_ADDTEXT, 1UL, "x");
            if (styleRuns) { // the key takes the style of the run it extends
                send(sci, B::SCI_STARTSTYLING, at);
                send(sci, B::SCI_SETSTYLING, 1, send(sci, B::SCI_GETSTYLEAT, at - 1));
            }
            send(sci, B::SCI_POINTXFROMPOSITION, 0, at + 1); // the layout of the line
            const double laidOut = cpuMs() - c;
            sci.viewport()->repaint();
            QApplication::processEvents();
            if (k > 0) { // the first key allocates the layout's scratch buffers
                wall.push_back(t.nsecsElapsed() / 1e6);
                cpu.push_back(cpuMs() - c);
                layout.push_back(laidOut);
            }
        }
    }
    std::printf("longline %3lld MB %-10s key with repaint %7.2f ms  CPU %7.2f ms (the key and "
                "the line's layout %7.2f ms)\n",
                static_cast<long long>(megabytes), styleRuns ? "style runs" : "one style",
                median(wall), median(cpu), median(layout));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString mode = QStringLiteral("all");
    std::vector<qsizetype> sizes;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("insert") || args[i] == QLatin1String("allocate")
                 || args[i] == QLatin1String("longline") || args[i] == QLatin1String("all"))
            mode = args[i];
        else if (args[i].toLongLong() > 0)
            sizes.push_back(args[i].toLongLong());
    }
    if (sizes.empty())
        sizes = {10, 50, 200};
    std::printf("QScintilla %s\n", QSCINTILLA_VERSION_STR);
    for (qsizetype mb : sizes) {
        if (mode == QLatin1String("longline")) {
            benchLongLine(mb, runs, false);
            benchLongLine(mb, runs, true);
            continue;
        }
        if (mode != QLatin1String("allocate"))
            benchInsert(mb, runs);
        if (mode != QLatin1String("insert"))
            benchAllocate(mb, runs);
    }
    return 0;
}
