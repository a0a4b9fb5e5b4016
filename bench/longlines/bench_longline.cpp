// A page of one long line in the text field, step by step: the whole-text write alone, the
// first paint after it, a later paint, a keystroke with its repaint, the caret to the end
// of the line and back, a selection and a Find near the end; each with its repaint.
//
//   bench_longline [FILE] [runs] [wrap] (FILE: Windows-1251 or UTF-8 bytes, "-" or none: a
//                                        1 MB one-line page of HTML with Russian prose;
//                                        wrap: word wrapping wished, as the editor does)
//   (use a real display, e.g. under Xvfb: the offscreen platform paints differently)
#include "common/longlines.h"
#include "common/textfield.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One line of at least the given number of bytes, with CR LF only at its very end. Parts are added
// whole, so no UTF-8 sequence is split, and the blank after each gives word wrapping a place to
// break.
QByteArray makeLine(qsizetype bytes)
{
    const QByteArray parts[] = {
        QStringLiteral("<p>Съешь же ещё этих мягких французских булок, да выпей чаю.</p> ")
            .toUtf8(),
        QStringLiteral("<li><a href=\"page.html\">The quick brown fox jumps over</a></li> ")
            .toUtf8(),
        QStringLiteral("<td>В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</td> ").toUtf8(),
    };
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i)
        out += parts[i % 3];
    out += "\r\n";
    return out;
}

// Returns the page as UTF-8, or nothing when the file can't be opened. main treats that like an
// empty file and stops.
QByteArray readPage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(raw);
    // The decoded text serves as a test here: valid UTF-8 goes back as the raw bytes, without a
    // round trip. The bytes CF F0 fail it, because CF asks for a continuation byte and F0 isn't
    // one.
    if (!utf8.hasError())
        return raw;
    QStringDecoder cp(
        QStringConverter::encodingForName("windows-1251").value_or(QStringConverter::Latin1));
    return QString(cp.decode(raw)).toUtf8();
}

// Needs at least one value, and sorts a copy so that the caller's list stays in the order
// measured.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The text stays empty for keys that type nothing, such as End and Home. Delivery is synchronous;
// the repaint is left to paintMs.
void key(QWidget *w, int k, const QString &text = QString(),
         Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

// Handles what is pending, then forces a full repaint, so there is something to measure even if
// nothing on screen has changed. The repaint goes to the viewport because that is where a scroll
// area draws its content. The second processEvents takes in what the painting itself has posted.
double paintMs(TextField &f)
{
    QElapsedTimer t;
    t.start();
    QApplication::processEvents();
    f.viewport()->repaint();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Taken from the application and not from argv, after Qt has removed the options it handles
    // itself, such as -platform.
    const QStringList args = app.arguments();
    const QByteArray utf8 = args.size() > 1 && args.at(1) != QLatin1String("-")
                              ? readPage(args.at(1))
                              : makeLine(1 << 20);
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;
    const bool wrap = args.size() > 3 && args.at(3) == QLatin1String("wrap");
    if (utf8.isEmpty()) {
        std::fprintf(stderr, "bench_longline: nothing read\n");
        return 1;
    }
    std::printf("page: %lld bytes as UTF-8, platform %s\n", static_cast<long long>(utf8.size()),
                qPrintable(QGuiApplication::platformName()));

    std::vector<double> set, first, later, typed, toEnd, toHome, select, find;
    for (int r = 0; r < runs; ++r) {
        // A new field for each run, because a first paint can be measured only once per field and
        // text.
        TextField f;
        // A fixed size keeps the amount of text painted the same from run to run.
        f.resize(800, 600);
        if (wrap)
            f.setWrapMode(QsciScintilla::WrapWord);
        f.show();
        QApplication::processEvents();
        // Paints the empty field first, so that the cost of showing a new window isn't counted in
        // the first paint of the text.
        paintMs(f);
        QElapsedTimer t;
        t.start();
        f.SetTextUtf8(utf8);
        // Asked after the text is in, since the field may treat wrapping differently for a long
        // line than was wished.
        if (r == 0)
            std::printf("long-line mode: %s, wrapped: %s\n", f.longLines().isOn() ? "on" : "off",
                        f.wrapMode() == QsciScintilla::WrapNone ? "no" : "yes");
        set.push_back(t.nsecsElapsed() / 1e6);
        // These two have to follow the write directly and in this order: the first meets the text
        // unpainted, the second repaints it with nothing changed.
        first.push_back(paintMs(f));
        later.push_back(paintMs(f));
        f.SetFocus();
        f.SetSelStart(f.length() / 2);
        // Not recorded: it brings the view to the caret, so that the first keystroke isn't charged
        // for the scrolling.
        paintMs(f);
        // Ten samples a run, so five runs give 50 keystrokes, each on a line one character longer
        // than the last.
        for (int k = 0; k < 10; ++k) {
            t.restart();
            key(&f, Qt::Key_X, QStringLiteral("x"));
            typed.push_back(t.nsecsElapsed() / 1e6 + paintMs(f));
        }
        t.restart();
        key(&f, Qt::Key_End);
        toEnd.push_back(t.nsecsElapsed() / 1e6 + paintMs(f));
        t.restart();
        key(&f, Qt::Key_Home);
        toHome.push_back(t.nsecsElapsed() / 1e6 + paintMs(f));
        t.restart();
        // Counted back from the end, so the page must be longer than the 300 units that Find goes
        // back. At a length of 1,000,000 the selection covers 999,800 to 999,900.
        f.SetSelStart(f.length() - 200);
        f.SetSelLength(100);
        select.push_back(t.nsecsElapsed() / 1e6 + paintMs(f));
        t.restart();
        // The generated parts repeat every 193 units, so the last 300 units of that page are sure
        // to hold a "</td>". In a page from a file there may be none, and then the time is that of
        // a failed search.
        f.Find(QStringLiteral("</td>"), f.length() - 300);
        find.push_back(t.nsecsElapsed() / 1e6 + paintMs(f));
    }
    // The worst value stands beside the median because a single slow step is what a user notices,
    // and a median hides it.
    const auto row = [](const char *what, const std::vector<double> &v) {
        std::printf("  %-44s median %8.1f ms  worst %8.1f ms\n", what, median(v),
                    *std::max_element(v.begin(), v.end()));
    };
    row("whole-text write (SetTextUtf8)", set);
    row("first paint after it", first);
    row("a later paint", later);
    row("keystroke in the middle (10 each), with its repaint", typed);
    row("End, with its repaint", toEnd);
    row("Home, with its repaint", toHome);
    row("selection near the end, with its repaint", select);
    row("Find near the end, with its repaint", find);
    return 0;
}
